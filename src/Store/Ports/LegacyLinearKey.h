#pragma once

namespace ports {

// Turns a personal Linear key left by earlier versions into a connection.
class LegacyLinearKey {
public:
    virtual ~LegacyLinearKey() = default;
    virtual void migrateLegacyLinearKeyIfNeeded() = 0;
};

}  // namespace ports
