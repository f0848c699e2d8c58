#pragma once

class Dialogs;

// The platform services the calculator uses, made from the program's
// Platform in one place (app/ToolServices.cpp).
struct CalculatorServices
{
    Dialogs& dialogs;
};
