#pragma once

// The numbers the framework passes to views: attribute numbers, size modes and style words.

#include "tyx/base/Types.h"

namespace Tyx {

/// View attributes, read with IView::getAttribute and written with IView::setAttribute.
enum ViewAttribute : int32
{
    kAttrName = 0,              ///< string
    kAttrTitle = 1,             ///< string
    kAttrTooltip = 2,           ///< string
    kAttrStyle = 3,             ///< int: the two style words, the first in the low half
    kAttrTheme = 4,             ///< object: the view's theme
    kAttrData = 5,              ///< object, written only: data the view shows
    kAttrController = 6,        ///< object: the view's controller
    kAttrSizeMode = 7,          ///< int: SizeMode bits
    kAttrFocusable = 8,         ///< bool, written only
    kAttrVisible = 9,           ///< bool (true for a new view)
    kAttrZoom = 10,             ///< int: writing a different value invalidates the whole view
    kAttrState = 11,            ///< int, read only
    kAttrEnabled = 12,          ///< bool (true for a new view)
    kAttrTransparent = 13,      ///< bool
    kViewAttributeCount = 14
};

/// Size modes: the edges a view keeps attached to its parent's when the parent changes size.
enum SizeMode : int32
{
    kAttachLeft = 1 << 0,
    kAttachTop = 1 << 1,
    kAttachRight = 1 << 2,
    kAttachBottom = 1 << 3,
    kAttachAll = 15,            ///< the view follows on all edges
    kFollowHeight = 10          ///< top and bottom: the height follows
};

/// The two style words of a view; their bits belong to the view class.
struct StyleFlags
{
    int32 common = 0;       ///< the first word
    int32 custom = 0;       ///< the second word

    bool isEmpty () const { return common == 0 && custom == 0; }   ///< both words 0
    /// Both words as one 64-bit value, the first word in the low half (attribute 3).
    int64 toInt64 () const { return static_cast<int64> (static_cast<uint32> (common)) | static_cast<int64> (custom) << 32; }
    /// From the attribute 3 form.
    static StyleFlags fromInt64 (int64 value) { return {static_cast<int32> (value), static_cast<int32> (value >> 32)}; }
};

/// Flags of IView::setSize.
enum SizeFlags : int32
{
    kSizeRedraw = 1 << 0        ///< redraw the view after the change
};

} // namespace Tyx
