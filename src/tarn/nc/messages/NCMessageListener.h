#pragma once

#include <tarn/nc/messages/NCMessage.h>

namespace Tarn {

/// Receives the messages of a simulation as they are found.
class TARN_API NCMessageListener {
 public:
  virtual void addMessage(std::unique_ptr<NCMessage> message) = 0;

  NCMessageListener(const NCMessageListener&) = default;
  NCMessageListener& operator=(const NCMessageListener&) = default;
  virtual ~NCMessageListener() = default;

 protected:
  NCMessageListener() = default;
};

}  // namespace Tarn
