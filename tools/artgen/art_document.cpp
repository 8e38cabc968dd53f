/*
 * Reads the art text into palettes, grids and image specs, and answers the lookups made while
 * drawing. parse walks a file line by line: a keyword line opens a palette, grid or image block
 * that runs to its "end", while a strip is complete on one line. Results from successive parse
 * calls add up in the same three containers. Names used by draws and palette bases are looked up
 * only through grid and resolved_palette, so a definition may come later or from another file,
 * provided that file is parsed before the lookup. Errors leave as ArtError carrying file and line.
 */
#include "art_document.h"

#include <QRegularExpression>

namespace artgen {
namespace {

QString location(const QString &file, int line)
{
    return file + ":" + QString::number(line);
}

[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw ArtError((where + ": " + what).toStdString());
}

int to_int(const QString &word, const QString &where)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok)
        fail(where, "expected a whole number, got '" + word + "'");
    return value;
}

// "none" gives an invalid colour, which the painter skips. That differs from a zero alpha such as
// #ff000000, which is valid and overwrites the pixel below.
QColor to_colour(const QString &word, const QString &where)
{
    if (word == "none")
        return QColor();
    static const QRegularExpression hex("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$");
    const auto match = hex.match(word);
    if (!match.hasMatch())
        fail(where, "expected #rrggbb, #rrggbbaa or none, got '" + word + "'");
    // QColor reads eight-digit text with alpha first, but here alpha comes last, so the two parts
    // are converted apart: #ff000080 becomes red with alpha 128.
    QColor colour("#" + match.captured(1));
    colour.setAlpha(match.captured(2).isEmpty() ? 255 : match.captured(2).toInt(nullptr, 16));
    return colour;
}

// Words split at white space; a double-quoted word may hold spaces, as some
// of the picture paths the program reads do.
QStringList words_of(const QString &line)
{
    static const QRegularExpression word("\"([^\"]*)\"|(\\S+)");
    QStringList words;
    auto it = word.globalMatch(line);
    while (it.hasNext()) {
        const auto match = it.next();
        // The start of group 1 is negative only when the unquoted form matched. Testing that
        // rather than the text keeps "" as an empty word.
        words << (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2));
    }
    return words;
}

} // namespace

void ArtDocument::parse(const QString &text, const QString &file_name)
{
    const QStringList lines = text.split('\n');
    int i = 0;
    // Hands out the next line of a block and returns false once "end" has been consumed. It
    // advances the shared index i, so after a call i equals the one-based number of the line just
    // read, and callers pass it to location as it is. Blank lines and lines starting with '#' are
    // skipped inside blocks too, grids included.
    auto next_block_line = [&](QString &out) -> bool {
        while (i < lines.size()) {
            out = lines[i++];
            if (out.endsWith('\r'))
                out.chop(1);
            if (out.trimmed() == "end")
                return false;
            if (out.trimmed().isEmpty() || out.trimmed().startsWith('#'))
                continue;
            return true;
        }
        fail(file_name, "missing 'end'");
    };

    while (i < lines.size()) {
        // Taken before i advances, hence the + 1; every error about the block as a whole points at
        // its opening line.
        const QString where = location(file_name, i + 1);
        const QString line = lines[i++].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList words = words_of(line);
        const QString &keyword = words[0];

        if (keyword == "palette") {
            if (words.size() != 2 && !(words.size() == 4 && words[2] == "extends"))
                fail(where, "usage: palette NAME [extends BASE]");
            Palette palette{words[1], words.size() == 4 ? words[3] : QString(), {}, where};
            QString entry;
            while (next_block_line(entry)) {
                const QString entry_where = location(file_name, i);
                const QStringList parts = words_of(entry);
                if (parts.size() != 2 || parts[0].size() != 1)
                    fail(entry_where, "usage: CHAR COLOUR");
                // A symbol repeated within one palette keeps its last colour.
                palette.colours.insert(parts[0][0], to_colour(parts[1], entry_where));
            }
            if (palettes_.contains(palette.name))
                fail(where, "palette '" + palette.name + "' is defined twice");
            palettes_.insert(palette.name, palette);
        } else if (keyword == "grid") {
            if (words.size() != 2)
                fail(where, "usage: grid NAME");
            Grid grid{words[1], {}, where};
            QString row;
            while (next_block_line(row)) {
                // Rows may be indented, since outer spaces are dropped before measuring. The first
                // row sets the width: after "..aa.", a row of four symbols is an error.
                row = row.trimmed();
                if (!grid.rows.isEmpty() && row.size() != grid.width())
                    fail(location(file_name, i), "row is " + QString::number(row.size()) + " wide, the grid is " +
                                                     QString::number(grid.width()));
                grid.rows << row;
            }
            if (grid.rows.isEmpty())
                fail(where, "grid '" + grid.name + "' is empty");
            if (grids_.contains(grid.name))
                fail(where, "grid '" + grid.name + "' is defined twice");
            grids_.insert(grid.name, grid);
        } else if (keyword == "image") {
            if (words.size() != 4)
                fail(where, "usage: image PATH WIDTH HEIGHT");
            ImageSpec image{words[1], to_int(words[2], where), to_int(words[3], where), {}, where};
            QString draw_line;
            while (next_block_line(draw_line)) {
                const QString draw_where = location(file_name, i);
                const QStringList parts = words_of(draw_line);
                const bool flip = parts.size() == 6 && parts[5] == "flip";
                if (parts.size() < 5 || parts[0] != "draw" || (parts.size() == 6 && !flip) || parts.size() > 6)
                    fail(draw_where, "usage: draw GRID PALETTE X Y [flip]");
                image.draws.push_back({parts[1], parts[2], to_int(parts[3], draw_where),
                                       to_int(parts[4], draw_where), flip, draw_where});
            }
            images_.push_back(image);
        } else if (keyword == "strip") {
            // strip PATH PALETTE GRID...: frames side by side, as wide as they are many.
            if (words.size() < 4)
                fail(where, "usage: strip PATH PALETTE GRID...");
            // Zero width tells render to work out the size and the x of each draw.
            ImageSpec image{words[1], 0, 0, {}, where};
            for (int g = 3; g < words.size(); ++g)
                image.draws.push_back({words[g], words[2], 0, 0, false, where});
            images_.push_back(image);
        } else {
            fail(where, "unknown keyword '" + keyword + "'");
        }
    }
}

// The where argument is the place that uses the name, so the error points there. The reference is
// into the stored hash; don't hold it across another parse.
const Grid &ArtDocument::grid(const QString &name, const QString &where) const
{
    const auto found = grids_.constFind(name);
    if (found == grids_.constEnd())
        fail(where, "no grid named '" + name + "'");
    return *found;
}

// Walks from the named palette to its base and onward, keeping the first colour met for a symbol,
// so the nearest palette wins. If night extends day and both define 'a', night's 'a' stays, even
// when it is "none".
QHash<QChar, QColor> ArtDocument::resolved_palette(const QString &name, const QString &where) const
{
    QHash<QChar, QColor> resolved;
    QStringList chain;
    QString current = name;
    while (!current.isEmpty()) {
        // With a extending b and b extending a, the chain holds a and b when a comes round again;
        // without this test the loop would not end.
        if (chain.contains(current))
            fail(where, "palette '" + name + "' extends itself");
        chain << current;
        const auto found = palettes_.constFind(current);
        if (found == palettes_.constEnd())
            fail(where, "no palette named '" + current + "'");
        for (auto it = found->colours.constBegin(); it != found->colours.constEnd(); ++it)
            if (!resolved.contains(it.key()))
                resolved.insert(it.key(), it.value());
        current = found->base;
    }
    return resolved;
}

} // namespace artgen
