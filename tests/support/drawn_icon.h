#pragma once

// What an icon draws, read from its pixels: each shape by the places on its
// square that carry ink and those that must stay clear, so that a character
// standing in for the shape (a boxed plus for a folder, a cross for a bin, a
// clock for a calendar) is told apart from it.

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace testsupport
{

enum class IconShape {
    Folder,
    Bin,
    Calendar,
    Handset,
    CheckDisc,
    CancelDisc,
    Gear,
    Checklist,
    DoubleCheck,
    Sweep,
    FeedFilled,
    FeedOutline,
    BellRinging,
    BellOutline,
    Magnifier
};

inline const char* iconShapeName(IconShape s)
{
    switch (s) {
    case IconShape::Folder:
        return "folder";
    case IconShape::Bin:
        return "bin";
    case IconShape::Calendar:
        return "calendar";
    case IconShape::Handset:
        return "handset";
    case IconShape::CheckDisc:
        return "check in a disc";
    case IconShape::CancelDisc:
        return "cross in a disc";
    case IconShape::Gear:
        return "gear";
    case IconShape::Checklist:
        return "checklist";
    case IconShape::DoubleCheck:
        return "double check";
    case IconShape::Sweep:
        return "sweeping bin";
    case IconShape::FeedFilled:
        return "filled sheet with lines";
    case IconShape::FeedOutline:
        return "outlined sheet with lines";
    case IconShape::BellRinging:
        return "solid bell with a ring at each side";
    case IconShape::BellOutline:
        return "outlined bell";
    case IconShape::Magnifier:
        return "magnifier";
    }
    return "?";
}

// The places that differ from the shape, as "ink at (x, y)" or "no ink at (x, y)"
// on a 24 × 24 grid over the picture; empty when it draws the shape.
inline std::string iconDepartures(const QPixmap& pixmap, IconShape shape)
{
    using Spots = std::vector<QPointF>;
    std::pair<Spots, Spots> spots; // inked, clear
    switch (shape) {
    case IconShape::Folder: // a tab at the top left over a solid body
        spots = { { { 6, 5 }, { 6, 14 }, { 18, 14 }, { 12, 12 } }, { { 18, 5 } } };
        break;
    case IconShape::Bin: // a lid wider than the solid body under it
        spots = { { { 6, 5 }, { 18, 5 }, { 8, 14 }, { 16, 14 }, { 12, 18 } }, { { 3, 14 }, { 21, 14 } } };
        break;
    case IconShape::Calendar: // a solid header band over an open sheet
        spots = { { { 12, 5.5 }, { 3, 15 }, { 21, 15 }, { 12, 22 } }, { { 12, 14 }, { 12, 1.5 } } };
        break;
    case IconShape::Handset: // the ear at the top left, the mouth at the bottom right
        spots = { { { 5, 6 }, { 18, 19 } }, { { 18, 6 }, { 6, 19 }, { 12, 12 } } };
        break;
    case IconShape::CheckDisc: // a solid disc with the check cut out of it
        spots = { { { 12, 3 }, { 3, 12 }, { 21, 12 }, { 12, 21 } }, { { 10, 15.6 }, { 2, 2 } } };
        break;
    case IconShape::CancelDisc: // a solid disc with a cross cut out of it
        spots = { { { 12, 3 }, { 3, 12 }, { 21, 12 }, { 12, 21 } }, { { 12, 12 }, { 2, 2 } } };
        break;
    case IconShape::Gear: // a toothed ring round an open hub
        spots = { { { 12, 2.6 }, { 12, 6.5 }, { 12, 17.5 }, { 6.5, 12 }, { 17.5, 12 } },
            { { 12, 12 }, { 2, 2 }, { 22, 22 } } };
        break;
    case IconShape::Checklist: // two bars at the left, a check beside each at the right
        spots = { { { 6, 8 }, { 6, 16 }, { 16.3, 10 }, { 16.3, 18 } }, { { 6, 12 }, { 6, 4 }, { 6, 20 } } };
        break;
    case IconShape::DoubleCheck: // a short check inside a long one, a stroke at the far left
        spots = { { { 14.1, 9.5 }, { 11.7, 17.6 }, { 3.9, 15.5 } }, { { 12, 4 }, { 4, 6 }, { 20, 20 } } };
        break;
    case IconShape::Sweep: // a bin at the left, three lines of dust at its right
        spots = { { { 8, 14 }, { 18.5, 9 }, { 17.5, 13 }, { 17, 17 } },
            { { 17, 11 }, { 17, 15 }, { 21, 19 } } };
        break;
    case IconShape::FeedFilled: // a solid sheet, its corner folded, its lines cut out
        spots
            = { { { 4, 12 }, { 20, 18 }, { 12, 14 }, { 12, 4 } }, { { 9.5, 8 }, { 12, 16 }, { 20.5, 3.5 } } };
        break;
    case IconShape::FeedOutline: // the sheet's edge and its lines drawn, the rest open
        spots = { { { 4, 12 }, { 12, 16 }, { 9.5, 8 }, { 12, 12 } },
            { { 12, 14 }, { 14.5, 8 }, { 20.5, 3.5 } } };
        break;
    case IconShape::BellRinging: // a solid bell, its clapper, and a ring arc at each side
        spots = { { { 12, 12 }, { 12, 21 }, { 4.2, 6.5 }, { 19.8, 6.5 } },
            { { 2, 20 }, { 22, 20 }, { 12, 0.8 } } };
        break;
    case IconShape::Magnifier: // an open ring at the top left, its handle to the bottom right
        spots
            = { { { 9.5, 4 }, { 4, 9.5 }, { 15, 9.5 }, { 18, 18 } }, { { 9.5, 9.5 }, { 4, 20 }, { 20, 4 } } };
        break;
    case IconShape::BellOutline: // the bell's walls and clapper drawn, open inside, no rings
        spots = { { { 7, 14 }, { 17, 14 }, { 12, 21 } }, { { 12, 12 }, { 4.2, 6.5 }, { 19.8, 6.5 } } };
        break;
    }
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Ink is looked for a pixel round the spot (a stroke of a small icon may
    // fall between two pixels); a clear spot is clear on its own pixel.
    const auto inked = [&](QPointF at, int reach) {
        const QPoint p(int(at.x() / 24 * image.width()), int(at.y() / 24 * image.height()));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (image.rect().contains(p + QPoint(dx, dy)) && qAlpha(image.pixel(p + QPoint(dx, dy))) > 64)
                    return true;
        return false;
    };
    QStringList out;
    for (const QPointF& at : spots.first)
        if (!inked(at, 1))
            out << QStringLiteral("no ink at (%1, %2)").arg(at.x()).arg(at.y());
    for (const QPointF& at : spots.second)
        if (inked(at, 0))
            out << QStringLiteral("ink at (%1, %2)").arg(at.x()).arg(at.y());
    return out.join(QStringLiteral(", ")).toStdString();
}

}
