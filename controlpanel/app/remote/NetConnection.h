#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/net/ISocket.h"

#include <atomic>
#include <string>
#include <vector>

namespace Veltaron {

class NetPermissions;

/// One remote-control client (or one of the server's own sockets): its socket, the device it follows after its
/// hello, its names, and what it has not taken yet. Sends never wait: frames wait in the connection's own queue
/// and go out together, in one write per tick (flush), so that a tick's frames leave as few and as full segments
/// as the socket allows and none waits behind another's acknowledgement.
class NetConnection : public Tyx::Unknown
{
public:
    /// What became of a frame handed to send.
    enum SendResult : Tyx::int32
    {
        kQueued,    ///< the frame waits for the next flush
        kDrop       ///< the socket failed, the queue overflowed or the client took nothing for too long
    };

    static constexpr Tyx::int32 kMaxQueued = 64 * 1024;   ///< bytes that may wait for a client
    static constexpr Tyx::int32 kWriteAhead = 16 * 1024;  ///< a queue this long is written out before it grows
    static constexpr Tyx::int32 kMaxMisses = 10;          ///< empty reads in a row that are borne
    static constexpr Tyx::int64 kPartialFrameWait = 2000; ///< milliseconds a frame may stay incomplete
    static constexpr Tyx::int64 kSendStall = 1000;        ///< milliseconds a client may take nothing of its queue

    explicit NetConnection (Tyx::AutoPtr<Tyx::ISocket> socket);   ///< takes the socket (may be null)
    ~NetConnection () override;                                     ///< closes the socket

    Tyx::ISocket* getSocket () const { return socket; }            ///< borrowed, or null

    Tyx::uint64 getDeviceID () const { return deviceID; }          ///< 0 until the client's hello
    void setDeviceID (Tyx::uint64 id) { deviceID = id; }
    /// Whether the client said hello (for any device, 0 among them). Read by the listener's thread, which may
    /// give the slot of a client that never did to a new one.
    bool hasSaidHello () const { return saidHello.load (std::memory_order_relaxed); }
    void noteHello () { saidHello.store (true, std::memory_order_relaxed); }
    /// Whether the server's list dropped the client (any thread); the GUI thread's copy of the list may still
    /// hold it until its next look, and passes it over meanwhile.
    bool isUnlisted () const { return unlisted.load (std::memory_order_acquire); }
    void setUnlisted (bool state) { unlisted.store (state, std::memory_order_release); }
    const std::string& getClientName () const { return clientName; }
    void setClientName (const std::string& name) { clientName = name; }
    const std::string& getClientID () const { return clientID; }
    void setClientID (const std::string& id) { clientID = id; }
    NetPermissions* getPermissions () const { return permissions; }    ///< borrowed, or null
    void setPermissions (NetPermissions* record);                        ///< retained

    /// A hello asks for the full state. Hellos that come before it went out ask for nothing more.
    void requestFullState () { fullStatePending = true; }
    /// Whether a hello waits for its full state (due or not).
    bool awaitsFullState () const { return fullStatePending; }
    /// Whether a full state was asked for and the one before it, if any, has left the queue: a client that says
    /// hello faster than it reads gets one full state at a time, never a pile of them.
    bool isFullStateDue () const { return fullStatePending && handedBytes - Tyx::uint64 (countQueued ()) >= fullStateEnd; }
    /// The full state was handed to send.
    void fullStateSent ()
    {
        fullStatePending = false;
        fullStateEnd = handedBytes;
    }

    /// Queues a frame behind whatever already waits (written out at once when the queue has grown past
    /// kWriteAhead). The time (milliseconds) judges a client that takes nothing.
    SendResult send (const Tyx::uint8* frame, Tyx::int32 size, Tyx::int64 time);
    /// Writes what waits, in one write and without waiting; false when the socket failed or the client has
    /// taken nothing of it for longer than kSendStall.
    bool flush (Tyx::int64 time);
    /// Bytes waiting to be sent.
    Tyx::int32 countQueued () const { return Tyx::int32 (queue.size () - queueStart); }

    /// Counts an empty read; true when it is one more than kMaxMisses in a row (the client is to be dropped).
    bool countEmptyRead () { return ++emptyReads > kMaxMisses; }
    /// A read brought bytes: the empty reads start again from none.
    void readSucceeded () { emptyReads = 0; }
    /// Notes at the time that the waiting bytes do not make a whole frame yet; true once they have waited longer
    /// than kPartialFrameWait. A client that closed mid-frame never reads as ended while its bytes wait, so
    /// without this it would hold its slot for good.
    bool notePartialFrame (Tyx::int64 time)
    {
        if (partialSince < 0)
            partialSince = time;
        return time - partialSince > kPartialFrameWait;
    }
    /// A whole frame was taken.
    void frameTaken () { partialSince = -1; }

private:
    Tyx::AutoPtr<Tyx::ISocket> socket;
    Tyx::uint64 deviceID = 0;
    std::atomic<bool> saidHello {false};
    std::atomic<bool> unlisted {false};
    std::string clientName;
    std::string clientID;
    Tyx::AutoPtr<NetPermissions> permissions;
    std::vector<Tyx::uint8> queue;      ///< bytes from queueStart on wait to be sent
    size_t queueStart = 0;
    Tyx::int32 emptyReads = 0;
    Tyx::int64 stalledSince = -1;       ///< since when nothing of the queue was taken, or -1
    Tyx::int64 partialSince = -1;       ///< when the frame that waits was first seen incomplete, or -1
    Tyx::uint64 handedBytes = 0;        ///< every byte send took, sent or queued
    Tyx::uint64 fullStateEnd = 0;       ///< handedBytes after the last full state
    bool fullStatePending = false;

    /// Writes from the queue once; the bytes taken, or a negative SocketResult other than kSocketWouldBlock.
    Tyx::int32 sendQueued ();
    /// Notes what a write took; false once nothing was taken for longer than kSendStall.
    bool noteTaken (Tyx::int32 taken, Tyx::int64 time);
};

} // namespace Veltaron
