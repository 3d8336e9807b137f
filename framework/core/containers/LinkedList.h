#pragma once

#include "tyx/TextLib.h"
#include "tyx/base/Types.h"

#include <new>

namespace Tyx {

/// A doubly linked list of values. Nodes come from the library's heap; the list never owns what its items
/// point to, so freeing the list frees the nodes only.
template <class T>
class LinkedList
{
public:
    /// One element's node.
    struct Node
    {
        T item;
        Node* next = nullptr;
        Node* previous = nullptr;
    };

    class Walk;

    LinkedList () = default;
    LinkedList (const LinkedList&) = delete;
    LinkedList& operator= (const LinkedList&) = delete;
    virtual ~LinkedList ()
    {
        removeAll ();
        for (Walk* walk = walks; walk; walk = walk->nextWalk)
            walk->list = nullptr;
    }

    Node* getHead () const { return head; }                         ///< the first node or null
    Node* getTail () const { return tail; }                         ///< the last node or null
    bool isEmpty () const { return head == nullptr; }               ///< no nodes
    /// The first item, or a shared empty value when the list is empty.
    const T& getFirst () const { return head ? head->item : emptyItem (); }
    /// The last item, or a shared empty value when the list is empty.
    const T& getLast () const { return tail ? tail->item : emptyItem (); }

    /// Walks the list and counts its nodes.
    int32 count () const
    {
        int32 n = 0;
        for (Node* node = head; node; node = node->next)
            n++;
        return n;
    }

    /// The first node holding an item equal to this one, or null.
    Node* findNode (const T& item) const
    {
        for (Node* node = head; node; node = node->next)
            if (node->item == item)
                return node;
        return nullptr;
    }

    bool contains (const T& item) const { return findNode (item) != nullptr; }    ///< an item is equal to this one

    /// Adds the item at the end; false when no node could be allocated.
    [[nodiscard]] bool append (const T& item) { return insertNodeBefore (nullptr, item) != nullptr; }

    /// Adds the item at the front; false when no node could be allocated.
    [[nodiscard]] bool prepend (const T& item) { return insertNodeBefore (head, item) != nullptr; }

    /// Inserts the new item before the first node holding the existing one; false when that is not in the list.
    [[nodiscard]] bool insertBefore (const T& existing, const T& item)
    {
        Node* node = findNode (existing);
        return node && insertNodeBefore (node, item);
    }

    /// Inserts the item before the node (null: at the end); the new node, or null when allocation failed.
    Node* insertNodeBefore (Node* before, const T& item)
    {
        void* block = tyx_malloc (sizeof (Node));
        if (!block)
            return nullptr;
        Node* node = new (block) Node {item, before, before ? before->previous : tail};
        if (node->previous)
            node->previous->next = node;
        else
            head = node;
        if (before)
            before->previous = node;
        else
            tail = node;
        return node;
    }

    /// Unlinks and frees the first node holding an item equal to this one; false when there is none.
    bool remove (const T& item)
    {
        Node* node = findNode (item);
        if (!node)
            return false;
        removeNode (node);
        return true;
    }

    /// Unlinks and frees a node of this list; walks under way step over it.
    void removeNode (Node* node)
    {
        for (Walk* walk = walks; walk; walk = walk->nextWalk)
        {
            if (walk->upcoming == node)
                walk->upcoming = node == walk->last ? nullptr : node->next;
            if (walk->last == node)
                walk->last = node->previous;
        }
        if (node->previous)
            node->previous->next = node->next;
        else
            head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            tail = node->previous;
        node->~Node ();
        tyx_free (node);
    }

    /// Frees every node; the items are not touched.
    void removeAll ()
    {
        while (head)
            removeNode (head);
    }

    /// The item at the index (walking the list), or a shared empty value beyond the end.
    const T& at (int32 index) const
    {
        if (index < 0)
            return emptyItem ();
        Node* node = head;
        for (; node && index > 0; index--)
            node = node->next;
        return node ? node->item : emptyItem ();
    }

    /// The index of the first item equal to this one, or -1.
    int32 index (const T& item) const
    {
        int32 i = 0;
        for (Node* node = head; node; node = node->next, i++)
            if (node->item == item)
                return i;
        return -1;
    }

    static const T& emptyItem ()
    {
        static const T empty {};
        return empty;
    }

    /// A walk over the nodes that were in the list when it began, for loops that call out to the items: the
    /// code called may add or remove any node, the one just handed out included, and a node removed before
    /// the walk reached it is never handed out. Nodes added meanwhile wait for the next walk. Lives on the
    /// walker's stack; the list may end first.
    class Walk
    {
    public:
        explicit Walk (const LinkedList& list)
        : list (&list), upcoming (list.head), last (list.tail), nextWalk (list.walks)
        {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"     // the destructor takes the walk out again
#endif
            list.walks = this;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        ~Walk ()
        {
            if (!list)
                return;
            for (Walk** link = &list->walks; *link; link = &(*link)->nextWalk)
                if (*link == this)
                {
                    *link = nextWalk;
                    break;
                }
        }
        Walk (const Walk&) = delete;
        Walk& operator= (const Walk&) = delete;

        /// The next node, or null at the end; the node may be removed once it was handed out.
        Node* next ()
        {
            Node* node = upcoming;
            if (node)
                upcoming = node == last ? nullptr : node->next;
            return node;
        }

    private:
        friend class LinkedList;
        const LinkedList* list;     ///< null once the list is gone
        Node* upcoming;             ///< the node to hand out next, or null
        Node* last;                 ///< the last node to hand out
        Walk* nextWalk;             ///< the list's other walks under way
    };

private:
    Node* head = nullptr;
    Node* tail = nullptr;
    mutable Walk* walks = nullptr;      ///< walks under way, newest first
};

/// Walks a linked list by node. Holds no reference: the list must outlive it, and the node it stands on must
/// stay in the list (ObjectList moves its iterators off a node before freeing it).
template <class T>
class ListIterator
{
public:
    using Node = typename LinkedList<T>::Node;

    explicit ListIterator (const LinkedList<T>& list) : list (&list), current (list.getHead ()) {}

    void first () { current = list ? list->getHead () : nullptr; }     ///< to the head
    void last () { current = list ? list->getTail () : nullptr; }      ///< to the tail
    bool done () const { return current == nullptr; }                  ///< no current node
    /// The current item (the empty value when there is none), then on to the next node.
    const T& next ()
    {
        if (!current)
            return LinkedList<T>::emptyItem ();
        const T& item = current->item;
        current = current->next;
        return item;
    }
    /// The current item (the empty value when there is none), then back to the previous node.
    const T& previous ()
    {
        if (!current)
            return LinkedList<T>::emptyItem ();
        const T& item = current->item;
        current = current->previous;
        return item;
    }

    Node* getCurrent () const { return current; }          ///< the node it stands on, or null
    void setCurrent (Node* node) { current = node; }        ///< stands on that node (null: done)

protected:
    const LinkedList<T>* list;      ///< null once the list is gone
    Node* current;
};

} // namespace Tyx
