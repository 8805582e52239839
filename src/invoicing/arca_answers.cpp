/*
 * Turns the XML texts that come back from ARCA into the structs the flow works with. Each reader
 * parses its text into an Answer and looks elements up by bare name. All but
 * read_stored_voucher_answer check for a faultstring first and make it the error, so a fault wins
 * over any values beside it.
 */
#include "invoicing/arca_answers.h"

#include <pugixml.hpp>
#include <vector>

#include "domain/text.h"

namespace quelvo::invoicing {
namespace {

// One parsed answer: the text of an element written without prefix or attributes, and the
// messages of the service.
class Answer {
 public:
  explicit Answer(std::string_view text) {
    parsed_ =
        document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  }

  // Takes the first match in depth-first order, comparing the full name, so a prefixed ns:token is
  // passed over. A missing element and an empty one both give an empty string.
  std::string tag(std::string_view name) const {
    if (!parsed_) return {};
    const pugi::xml_node found = document_.find_node([&](const pugi::xml_node& node) {
      return node.type() == pugi::node_element && name == node.name() && !node.first_attribute();
    });
    return found ? content(found) : std::string();
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> found;
    if (!parsed_) return found;
    for (const pugi::xpath_node& node : document_.select_nodes("//Msg")) {
      if (node.node().first_attribute()) continue;
      std::string text = content(node.node());
      if (!text.empty()) found.push_back(std::move(text));
    }
    return found;
  }

 private:
  // Joins only the direct text and CDATA children, so an element that holds nothing but other
  // elements reads as empty.
  static std::string content(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        text += child.value();
    return std::string(domain::trim(text));
  }

  pugi::xml_document document_;
  bool parsed_ = false;
};

// Eighteen digits fit in 64 bits, so std::stoll on an accepted text cannot overflow. Signs and
// blanks are refused.
bool whole_number(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string day_of(std::string_view yyyymmdd) {
  if (yyyymmdd.size() != 8 || !whole_number(yyyymmdd)) return {};
  return std::string(yyyymmdd.substr(0, 4)) + "-" + std::string(yyyymmdd.substr(4, 2)) + "-" +
         std::string(yyyymmdd.substr(6, 2));
}

}  // namespace

// UTF-8 continuation bytes are not counted, so the cut falls where the 401st character starts and
// splits none: 401 times "ñ" is 802 bytes, of which 800 are kept.
std::string cut_to_400(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == 400) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

LoginAnswer read_login_answer(std::string_view text) {
  const Answer answer(text);
  if (std::string fault = answer.tag("faultstring"); !fault.empty())
    return {cut_to_400("ARCA no aceptó el certificado. " + fault), ArcaTicket{}};
  // The ticket comes as escaped XML inside loginCmsReturn: reading the tag decodes it, and a
  // second Answer parses the result. Without that element the ticket is looked for in the text
  // itself.
  const std::string inner = answer.tag("loginCmsReturn");
  const Answer ticket(inner.empty() ? text : std::string_view(inner));
  LoginAnswer read;
  read.ticket.token = ticket.tag("token");
  read.ticket.sign = ticket.tag("sign");
  read.ticket.expira = ticket.tag("expirationTime");
  if (read.ticket.token.empty() || read.ticket.sign.empty())
    read.error = "ARCA no devolvió la autorización para facturar.";
  return read;
}

LastNumberAnswer read_last_number_answer(std::string_view text) {
  const Answer answer(text);
  if (std::string fault = answer.tag("faultstring"); !fault.empty()) return {cut_to_400(fault), 0};
  const std::string number = answer.tag("CbteNro");
  const std::vector<std::string> messages = answer.messages();
  // Messages count only when CbteNro is missing or empty. A number of 0 is valid and makes the
  // next voucher 1.
  if (number.empty() && !messages.empty()) return {cut_to_400(messages.front()), 0};
  if (!whole_number(number)) return {"ARCA no informó el último número de ese punto de venta.", 0};
  return {"", std::stoll(number)};
}

CaeAnswer read_cae_answer(std::string_view text) {
  const Answer answer(text);
  if (std::string fault = answer.tag("faultstring"); !fault.empty())
    return {cut_to_400(fault), "", ""};
  std::string cae = answer.tag("CAE");
  // Only R turns down a CAE that is present; messages beside a granted one are not read.
  if (!cae.empty() && answer.tag("Resultado") != "R")
    return {"", std::move(cae), day_of(answer.tag("CAEFchVto"))};
  const std::vector<std::string> messages = answer.messages();
  return {cut_to_400(messages.empty() ? "ARCA rechazó la factura." : messages.front()), "", ""};
}

StoredVoucherAnswer read_stored_voucher_answer(std::string_view text) {
  const Answer answer(text);
  StoredVoucherAnswer read;
  read.cae = answer.tag("CodAutorizacion");
  // Stricter than read_cae_answer: Resultado must be exactly A. A fault reads as not found.
  read.found = !read.cae.empty() && answer.tag("Resultado") == "A";
  read.vencimiento = day_of(answer.tag("FchVto"));
  read.total = answer.tag("ImpTotal");
  read.doc_nro = answer.tag("DocNro");
  read.fecha = answer.tag("CbteFch");
  return read;
}

}  // namespace quelvo::invoicing
