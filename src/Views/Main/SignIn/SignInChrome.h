#pragma once

// Geometry and motion of the sign-in screen's chrome: the column's shake, the
// swaps of its titles and columns, the error line's entrance, the product
// mark's cards and the layout of the product pictures beside the form.

#include "Support/Kit/Entrances.h"

#include <QRectF>
#include <QSizeF>

namespace ob {

// The horizontal offset of a shaking view at `travel`: two left-right swings
// between whole values, falling from 9 points to 0, at rest on whole values.
double shakeOffset(double travel);

// Content swapped in place: the new rises into place from 9 × `direction`
// points below while the old fades out moving the other way; the caller's
// animation drives both halves.
kit::Transition authSwap(double direction);
// The form column replaced by the reset column or back: 30 points along `travel`.
kit::Transition stageTransition(double travel);
// The error line: from 97 % anchored at the top, 6 points up, transparent.
kit::Transition errorLineTransition();
// A field's message line: slides from 4 points above while fading.
kit::Transition fieldMessageTransition();
// The e-mail card's fields: in from 8 points above fading, out with a fade.
kit::Transition fieldsTransition();
// The reset step's address field: from and to 6 points above, fading.
kit::Transition resetFieldTransition();

// The product mark in a `size` square: a back card, the front card overlapping
// its lower right part, and the band of surface colour around the front card
// that separates the two. `spread` pushes the cards apart along one line.
struct MarkGeometry {
    QRectF back;
    QRectF front;
    QRectF gutter;
    double radius = 0;        // of both cards
    double gutterRadius = 0;  // the front card's radius grown by the band
};
MarkGeometry markGeometry(double size, double spread);
// How far each card moves apart per unit of spread, as fractions of the size.
inline constexpr double kMarkSpreadAcross = 0.2917;
inline constexpr double kMarkSpreadDown = 0.3125;

// Where the two product pictures and the floor slab sit in a pane of `size`.
struct ShowcaseLayout {
    QRectF slab;              // w + 60 wide, fading in over its first 60 points
    double slabFadeStop = 0;  // where the slab's fade ends, as a fraction of its width
    double weekWidth = 0;
    double weekVisible = 0;
    QPointF weekOffset;
    double assistantWidth = 0;
    double assistantVisible = 0;
    QPointF assistantOffset;
};
inline constexpr double kWeekAspect = 1.6;
// The pictures' entrances: the week view over 1.1 s ((0.16, 1), (0.3, 1)) after
// 0.15 s, the assistant with the landing spring after 0.42 s; with reduce
// motion both fade in over 0.3 s at once, without sliding.
struct ShotEntrance {
    double slide = 0;  // points from the right
    int delayMs = 0;
};
ShotEntrance weekEntrance(bool reduceMotion);
ShotEntrance assistantEntrance(bool reduceMotion);
const kit::MotionCurve& weekEntranceCurve(bool reduceMotion);
const kit::MotionCurve& assistantEntranceCurve(bool reduceMotion);
inline constexpr double kAssistantAspect = 600.0 / 1349.0;
ShowcaseLayout showcaseLayout(QSizeF size);

}  // namespace ob
