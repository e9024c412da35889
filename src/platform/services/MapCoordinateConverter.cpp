/*
 * Shifts coordinates by one offset shared by the process; setting it affects later conversions.
 */
#include "MapCoordinateConverter.h"

#include "platform/foundation/Singleton.h"

namespace {
struct ConverterState {
    Location::Coordinate offset = MapCoordinateConverter::kDefaultOffset;
};

ConverterState* converterState() {
    return Singleton<ConverterState>::instance();
}
} // namespace

Location::Coordinate MapCoordinateConverter::convert(Location::Coordinate coordinate, CoordinateType from) {
    Q_UNUSED(from); // every kind moves by the same simulated offset
    const Location::Coordinate offset = converterState()->offset;
    // With the default offset, 30 and 120 become 30.006 and 120.0065. Sums are not wrapped, so a
    // longitude of 179.999 leaves the valid range.
    return {coordinate.latitude + offset.latitude, coordinate.longitude + offset.longitude};
}

void MapCoordinateConverter::setSimulatedOffset(Location::Coordinate offset) {
    converterState()->offset = offset;
}
