#pragma once
// The store's logo and watermark files for the desks' page prints. The program sets the source (its
// fiscal settings hold the paths); unset, the pages print without pictures.

#include <QString>

#include <functional>
#include <utility>

namespace orders {

struct ImagensLoja {
    QString logo, marcaDagua;
};

std::function<ImagensLoja()>& FonteImagensLoja();
// The pictures now: both empty when no source is set.
ImagensLoja LerImagensLoja();

}  // namespace orders
