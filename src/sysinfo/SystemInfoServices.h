#pragma once

class SystemFacts;

// The platform services the system information window uses, made from the
// program's Platform in one place (app/ToolServices.cpp).
struct SystemInfoServices
{
    SystemFacts& facts;
};
