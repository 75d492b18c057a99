#include "editor/HTMLColor.h"

#include "editor/ColorText.h"
#include "seams/Seams.h"

#include <QColorDialog>

namespace veltra {

QString HTMLColor() {
    // Custom colours the user defined last time are not kept.
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, QColor(255, 255, 255));
    const std::optional<QColor> colour = seams::getColor(nullptr, QColor(0, 0, 0));
    if (!colour || !colour->isValid()) return {};
    const QColor rgb = colour->toRgb();
    return ColorText(rgb.red(), rgb.green(), rgb.blue());
}

}  // namespace veltra
