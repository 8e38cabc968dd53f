// pippaloo_gallery OUTPUT.png: draws one overview picture of every pet, item
// and menu piece from the sprites tree beside the program, for the README.
#include "gallery_pictures.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// Four pet cards to a row; the menu atlas stands in its own column beside them.
constexpr int PET_COLUMN_WIDTH = 1710;

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pippaloo_gallery OUTPUT.png\n");
        return 2;
    }
    QStringList problems;
    std::vector<gallery::Section> left{{QStringLiteral("Pets"), gallery::pet_cards(problems)},
                                       {QStringLiteral("Frame by frame"), gallery::whole_strip_cards(problems)}};
    for (gallery::Section &section : gallery::item_sections(problems))
        left.push_back(std::move(section));
    left.push_back({QStringLiteral("Particles"), {gallery::heart_card(problems)}});
    const gallery::Card atlas = gallery::atlas_card(problems);
    const std::vector<gallery::Section> right{{QStringLiteral("Menu atlas"), {atlas}}};

    const QImage board =
        gallery::paint_board({gallery::paint_column(left, PET_COLUMN_WIDTH), gallery::paint_column(right, 0)});
    for (const QString &problem : problems)
        std::fprintf(stderr, "pippaloo_gallery: %s\n", qUtf8Printable(problem));
    if (!board.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "pippaloo_gallery: cannot write %s\n", argv[1]);
        return 1;
    }
    return problems.isEmpty() ? 0 : 1;
}
