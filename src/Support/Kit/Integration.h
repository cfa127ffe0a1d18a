#pragma once

// The fixed catalogue of services the program connects to, with the rule for
// drawing a service's brand mark.

#include "Support/Kit/ColorPair.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct Integration {
    QString id;
    QString name;
    QString blurb;
    QString assetName;
    ColorPair markColor;
    ColorPair tile;

    bool operator==(const Integration&) const = default;

    static const Integration& googleCalendar();
    static const Integration& outlook();
    static const Integration& linear();
    static const Integration& slack();
    static const Integration& github();
    static const Integration& fireflies();
    // The six, in the order above.
    static const QList<Integration>& all();
    static std::optional<Integration> byId(const QString& id);
};

size_t qHash(const Integration& integration, size_t seed = 0);

// White in light, #2A2A2E in dark; the tile of Google Calendar and Slack.
const ColorPair& brandPaleTile();

// The health of one connection, as the settings' status chip shows it.
enum class ConnectionStatus { connected, actionNeeded, failed, paused };

// How a brand mark of side `size` is drawn.
struct BrandMarkLayout {
    double cornerRadius = 0;  // 22 % of the side
    double glyphSide = 0;     // 58 % of the side
    double borderWidth = 0;   // 1 on the pale tiles, else none
    bool slackLogo = false;   // the full-colour Slack logo instead of the asset
    ColorPair glyphTint;      // the mark colour for Google Calendar, white otherwise
};
BrandMarkLayout brandMarkLayout(const Integration& integration, double size);

}  // namespace kit
