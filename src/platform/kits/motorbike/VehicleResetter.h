#pragma once
// Puts a stranded vehicle back on the road. The game's reset component implements it; the
// motorbike kit's rider hands crashes to it.
namespace pw {

class VehicleResetter {
public:
    virtual ~VehicleResetter() = default;
    virtual void resetVehicle() = 0;
};

}  // namespace pw
