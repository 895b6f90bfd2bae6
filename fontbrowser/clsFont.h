#pragma once
// One font face of a device.
#include <QString>
#include <cstdint>

// Font type codes; they are also the indexes of the tree images "Raster" and "TrueType".
enum FontTypeCode : std::int32_t {
    ftRaster = 3,
    ftOther = 4,
};

class clsFont {
public:
    QString FaceName;
    std::int32_t FontType = 0;
    bool DeviceFont = false;
};
