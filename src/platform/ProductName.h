#pragma once

// The product's name wherever the user or the desktop sees it: window and
// box titles, the tray tip, the sound streams, the media player's identity.
// Plain characters, so that the parts without Qt use it too; Qt code takes
// it as QLatin1String(ProductName).
inline constexpr char ProductName[] = "Quillbay";
