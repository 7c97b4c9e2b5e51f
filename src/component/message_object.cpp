/*
 * One object type serves both a stored message and a new one. A stored object reads its properties
 * once from the store and refuses edits. A new object keeps a Pending record of the target folder,
 * an optional copy source and the sent, read and class edits. CopyTo runs on a stored object with
 * a new one as target, before the target's Save; Save writes through the store's Change and turns
 * the object into a stored one.
 */
#include "component/message_object.h"

#include <optional>

#include "component/component_errors.h"
#include "component/component_object.h"
#include "component/ole_date.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::message;

// PidTagMessageFlags bits.
constexpr std::uint32_t kFlagRead = 0x1;
// Set while a message is unsent; the sent state is this bit cleared.
constexpr std::uint32_t kFlagUnsent = 0x8;

Variant DateOf(const std::optional<pst::FileTime>& time) {
  // A missing time gives 0.0, the OLE date of 30 December 1899 at midnight.
  return Variant::Date(time ? LocalOleDate(*time) : 0.0);
}

// A message in a file, or a new one waiting for Save. Only a new message takes
// edits; a stored one is read as it is.
class MessageObject : public ComponentObject {
 public:
  MessageObject(StorePtr store, pst::Nid message) : store_(std::move(store)), message_(message) {}
  MessageObject(StorePtr store, pst::Nid folder, std::u16string message_class)
      : store_(std::move(store)), pending_(Pending{folder, {}, {}}) {
    // Only the class is set now; sent and read stay unset until a put gives them.
    pending_->edits.message_class = std::move(message_class);
  }

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet) {
      args.Expect(0);
      return Property(id);
    }
    if (kind == CallKind::kPut && id == kCopiedFlag1) {
      args.Expect(1);
      // Edits refuses a stored message, so a put reaches only a new one.
      Edits().sent = args.Bool(0);
      return Variant();
    }
    if (kind == CallKind::kPut && id == kCopiedFlag2) {
      args.Expect(1);
      Edits().read = args.Bool(0);
      return Variant();
    }
    if (kind == CallKind::kMethod && id == kCopyTo) {
      args.Expect(1);
      CopyTo(args.Object(0));
      return Variant();
    }
    if (kind == CallKind::kMethod && id == kSave) {
      args.Expect(0);
      return Variant::Bool(Save());
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override { return store_->path; }

 private:
  struct Source {
    StorePtr store;
    pst::Nid message;
  };
  struct Pending {
    pst::Nid folder;
    std::optional<Source> source;
    pst::MessageEdits edits;
  };

  Variant Property(com::DispId id) {
    const pst::MessageInfo info = Info();
    switch (id) {
      case kSubject:
        return Variant::Bstr(info.subject);
      case kFallbackDate:
        // The submit time, else the creation time; 0.0 when both are missing.
        return DateOf(info.submit_time ? info.submit_time : info.creation_time);
      case kMessageClass:
        return Variant::Bstr(info.message_class);
      case kPrimaryDate:
        return DateOf(info.delivery_time);
      case kSenderEmailAddress:
        return Variant::Bstr(info.sender_email);
      case kSenderName:
        return Variant::Bstr(info.sender_name);
      case kCopiedFlag1:
        // True when the unsent bit is clear: flags 0x9 give false, 0x1 true.
        return Variant::Bool((info.flags & kFlagUnsent) == 0);
      case kSize:
        return Variant::I4(static_cast<std::int32_t>(info.size));
      case kCopiedFlag2:
        return Variant::Bool((info.flags & kFlagRead) != 0);
    }
    NoSuchMember(id, CallKind::kGet);
  }

  // What the message holds now; a new one shows its source and its edits.
  pst::MessageInfo Info() {
    if (!pending_) {
      // Read once and kept for the object's life, since a stored message takes no edits through
      // this object.
      if (!info_) info_ = store_->store->ReadMessageInfo(message_);
      return *info_;
    }
    pst::MessageInfo info;
    if (pending_->source)
      info = pending_->source->store->store->ReadMessageInfo(pending_->source->message);
    // A copy shows its source's class, as Save keeps that class too; the class edit counts only
    // without a source.
    if (pending_->edits.message_class && !pending_->source)
      info.message_class = *pending_->edits.message_class;
    if (pending_->edits.sent)
      info.flags = *pending_->edits.sent ? info.flags & ~kFlagUnsent : info.flags | kFlagUnsent;
    if (pending_->edits.read)
      info.flags = *pending_->edits.read ? info.flags | kFlagRead : info.flags & ~kFlagRead;
    return info;
  }

  pst::MessageEdits& Edits() {
    if (!pending_)
      throw Refusal(kStatusAccessDenied,
                    u"A stored item is not changed: only a new item takes the sent and read "
                    u"states.");
    return pending_->edits;
  }

  void CopyTo(const com::DispatchPtr& target_object) {
    auto* target = dynamic_cast<MessageObject*>(target_object.get());
    // The target must be a message object of this component still waiting for Save.
    if (target == nullptr || !target->pending_)
      throw Refusal(kStatusInvalidArgument, u"An item is copied only onto a new, unsaved item.");
    if (pending_)
      throw Refusal(kStatusInvalidArgument, u"A new item is saved before it is copied.");
    // A second CopyTo onto the same target replaces its source; the source's store is held so the
    // copy can read it at Save.
    target->pending_->source = Source{store_, message_};
  }

  // Writes a new message once; a stored message has nothing to write. True when
  // characters of the message became '?' in the file's 8-bit code page.
  bool Save() {
    if (!pending_) return false;
    const Pending& pending = *pending_;
    // The lost-character count is read before and after the write; any rise means this save
    // replaced characters.
    const std::uint64_t lost_before = store_->store->messages_with_lost_characters();
    const pst::Nid saved = store_->Change([&](pst::Store& store) {
      if (!pending.source) return store.AddMessage(pending.folder, pending.edits);
      pst::MessageEdits edits = pending.edits;
      edits.message_class.reset();  // a copy keeps its source's class
      return store.CopyMessage(*pending.source->store->store, pending.source->message,
                               pending.folder, edits);
    });
    // Reset only after Change returns, so a failed write leaves the object new and its Save can be
    // called again.
    pending_.reset();
    // From here the object is a stored message; info_ is still empty, so the next read loads the
    // saved message.
    message_ = saved;
    return store_->store->messages_with_lost_characters() != lost_before;
  }

  StorePtr store_;
  pst::Nid message_ = 0;
  std::optional<pst::MessageInfo> info_;
  std::optional<Pending> pending_;
};

}  // namespace

com::DispatchPtr MakeMessageObject(StorePtr store, pst::Nid message) {
  return com::MakeDispatch<MessageObject>(std::move(store), message);
}

com::DispatchPtr MakeNewMessageObject(StorePtr store, pst::Nid folder,
                                      std::u16string message_class) {
  return com::MakeDispatch<MessageObject>(std::move(store), folder, std::move(message_class));
}

}  // namespace component
