#pragma once

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"
#include "core/objects/ObservedPtr.h"

#include <cstdint>

namespace Veltaron {

/// One entry of a mixer's channel list: the strip of one channel of the device, or none for models whose
/// strips this program does not make (every user of the list passes over an item without a strip).
class ChannelItem : public Tyx::ListItem
{
    TYX_DECLARE_CLASS (ChannelItem, Tyx::ListItem)

public:
    /// Looks the device up; for the interface models (256 to 258) makes the interface strip of the mixer (null:
    /// a strip without one) with its parameters through the registered creator.
    ChannelItem (Tyx::ItemList* list = nullptr, int32_t number = 0, int32_t channelType = 0, uint64_t deviceID = 0,
                 MixerComponent* mixer = nullptr);
    /// An item holding the given strip (takes over the caller's reference), attached to the list.
    ChannelItem (Tyx::ItemList* list, ChannelComponent* strip);

    ChannelComponent* getComponent () const override;   ///< the strip, or null
    /// The view the mixer window puts in its channel container: a ChannelView around the strip's main view (the
    /// caller's reference); null without a strip or without a main view.
    Tyx::IView* createChannelView ();

    int32_t getNumber () const { return number; }
    int32_t getChannelType () const { return channelType; }
    uint64_t getDeviceID () const { return deviceID; }

    static constexpr Tyx::int32 kChannelViewSizeMode = 207;    ///< the strip view's size-mode flags

    /// Makes the strip of a channel of the interface models with its parameters (a new reference), or null.
    using StripCreator = ChannelComponent* (*) (int32_t number, int32_t channelType, uint64_t deviceID,
                                                MixerComponent* mixer);
    /// Enters the creator of the interface strips; the strips' folder calls it at static initialisation, so the
    /// list below the mixer views never names their class. Answers true so a static initialiser can call it.
    static bool registerStripCreator (StripCreator creator);

private:
    int32_t number = 0;
    int32_t channelType = 0;
    uint64_t deviceID = 0;
};

/// A mixer's channel items in strip order: a strip's index in the list is its position.
class ChannelList : public Tyx::ItemList
{
    TYX_DECLARE_CLASS (ChannelList, Tyx::ItemList)

public:
    ChannelList ();
    ~ChannelList () override;

    /// The mixer whose list this is (watched: the list may be held past it); the strips it makes get it.
    void setMixer (MixerComponent* owner);
    MixerComponent* getMixer () const;     ///< or null
    /// Appends a new item for the channel, its strip made for the list's mixer; the item (borrowed), or null
    /// when it could not be added.
    ChannelItem* addChannel (int32_t number, int32_t channelType, uint64_t deviceID);
    /// Appends an item holding a strip made elsewhere (takes over the caller's reference).
    ChannelItem* addStrip (ChannelComponent* strip);

    Tyx::int32 count () const { return items.count (); }   ///< the items, with or without a strip
    ChannelComponent* getStrip (Tyx::int32 index) const;    ///< the strip at the index, or null

private:
    Tyx::ObservedPtr<MixerComponent> mixer;
};

} // namespace Veltaron
