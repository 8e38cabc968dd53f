// Turns the images of an art document into pictures, pixel for pixel.
#pragma once

#include "art_document.h"

#include <QImage>

namespace artgen {

// '.' is transparent in every palette unless the palette says otherwise.
QImage render(const ArtDocument &document, const ImageSpec &image);

} // namespace artgen
