#pragma once

#include "tyx/app/gui/Point.h"

#include <algorithm>

namespace Tyx {

/// An integer rectangle {left, top, right, bottom}; right and bottom lie outside it. Header-only, so the GUI
/// module and the framework use the very same type.
struct Rect
{
    int32 left = 0;     ///< the first column inside
    int32 top = 0;      ///< the first row inside
    int32 right = 0;    ///< the first column outside
    int32 bottom = 0;   ///< the first row outside

    /// Alignment bits of align: the low four bits choose the horizontal rule, bits 4 to 7 the vertical one.
    enum Alignment : int32
    {
        kHCenter = 0x00,
        kLeft = 0x01,
        kRight = 0x02,
        kHMask = 0x0f,
        kVCenter = 0x00,
        kTop = 0x10,
        kBottom = 0x20,
        kVMask = 0xf0
    };

    constexpr Rect () = default;
    constexpr Rect (int32 left, int32 top, int32 right, int32 bottom) : left (left), top (top), right (right), bottom (bottom) {} ///< from its four edges

    constexpr bool operator== (const Rect& other) const = default;     ///< all four edges equal

    constexpr int32 getWidth () const { return right - left; }         ///< right - left
    constexpr int32 getHeight () const { return bottom - top; }        ///< bottom - top
    constexpr bool isEmpty () const { return getWidth () <= 0 || getHeight () <= 0; }  ///< no area
    constexpr Point getLeftTop () const { return {left, top}; }         ///< the top-left corner

    /// Keeps the size; the top-left corner becomes the point.
    constexpr Rect& moveTo (const Point& point)
    {
        right = point.x + getWidth ();
        bottom = point.y + getHeight ();
        left = point.x;
        top = point.y;
        return *this;
    }

    /// Clips to the other; false when nothing is left (a horizontal miss leaves top and bottom as they were).
    constexpr bool intersect (const Rect& other)
    {
        left = std::max (left, other.left);
        right = std::min (right, other.right);
        if (left >= right)
            return false;
        top = std::max (top, other.top);
        bottom = std::min (bottom, other.bottom);
        return top < bottom;
    }

    /// The clipping of intersect without any test.
    constexpr Rect& bound (const Rect& other)
    {
        left = std::max (left, other.left);
        right = std::min (right, other.right);
        top = std::max (top, other.top);
        bottom = std::min (bottom, other.bottom);
        return *this;
    }

    /// The smallest rectangle holding both; empty rectangles count like any other.
    constexpr Rect& join (const Rect& other)
    {
        left = std::min (left, other.left);
        top = std::min (top, other.top);
        right = std::max (right, other.right);
        bottom = std::max (bottom, other.bottom);
        return *this;
    }

    /// Centres horizontally in the other, keeping the width (halves truncate towards zero).
    constexpr Rect& centerH (const Rect& other)
    {
        const int32 width = getWidth ();
        left = other.left + other.getWidth () / 2 - width / 2;
        right = left + width;
        return *this;
    }

    /// Centres vertically in the other, keeping the height.
    constexpr Rect& centerV (const Rect& other)
    {
        const int32 height = getHeight ();
        top = other.top + other.getHeight () / 2 - height / 2;
        bottom = top + height;
        return *this;
    }

    /// Places the rectangle in the other by the alignment bits; an axis with an unknown rule stays.
    constexpr Rect& align (const Rect& other, int32 alignment)
    {
        const int32 width = getWidth ();
        const int32 height = getHeight ();
        switch (alignment & kHMask)
        {
        case kHCenter: centerH (other); break;
        case kLeft: left = other.left; right = left + width; break;
        case kRight: right = other.right; left = right - width; break;
        default: break;
        }
        switch (alignment & kVMask)
        {
        case kVCenter: centerV (other); break;
        case kTop: top = other.top; bottom = top + height; break;
        case kBottom: bottom = other.bottom; top = bottom - height; break;
        default: break;
        }
        return *this;
    }

    /// Takes the other's top-left corner and the largest size inside it with this rectangle's proportions (a
    /// zero side of its own takes the other's). Without a proportion to take it becomes 0 x 0 at that corner.
    constexpr Rect& fitProportional (const Rect& other)
    {
        // Products in 64 bits: two sizes near the int32 limit must not wrap.
        const int64 otherWidth = other.getWidth ();
        const int64 otherHeight = other.getHeight ();
        const int64 width = getWidth () != 0 ? getWidth () : otherWidth;
        const int64 height = getHeight () != 0 ? getHeight () : otherHeight;
        int64 newWidth = 0;
        int64 newHeight = 0;
        if (width != 0)
        {
            const int64 neededHeight = otherWidth * height / width;
            if (neededHeight <= otherHeight)
            {
                newWidth = otherWidth;
                newHeight = neededHeight;
            }
            else if (height != 0)
            {
                newHeight = otherHeight;
                newWidth = otherHeight * width / height;
            }
        }
        left = other.left;
        top = other.top;
        right = static_cast<int32> (left + newWidth);
        bottom = static_cast<int32> (top + newHeight);
        return *this;
    }

    /// Swaps left and right when right is below left, top and bottom likewise.
    constexpr Rect& normalize ()
    {
        if (right < left)
            std::swap (left, right);
        if (bottom < top)
            std::swap (top, bottom);
        return *this;
    }

    /// Moves the point onto the rectangle's edges where it lies outside (right and bottom count as inside).
    constexpr void clampPoint (Point& point) const
    {
        if (point.x > right)
            point.x = right;
        else if (point.x < left)
            point.x = left;
        if (point.y > bottom)
            point.y = bottom;
        else if (point.y < top)
            point.y = top;
    }

    /// Read as size limits {minimum width, minimum height, maximum width, maximum height}: moves the other's
    /// right and bottom edges so that its size keeps within them.
    constexpr void clampSize (Rect& other) const
    {
        if (other.getWidth () < left)
            other.right = other.left + left;
        else if (other.getWidth () > right)
            other.right = other.left + right;
        if (other.getHeight () < top)
            other.bottom = other.top + top;
        else if (other.getHeight () > bottom)
            other.bottom = other.top + bottom;
    }
};

} // namespace Tyx
