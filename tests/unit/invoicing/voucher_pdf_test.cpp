/*
 * Renders vouchers to PDF and judges the result with outside programs, so qpdf, pdftotext,
 * pdftoppm and zbarimg must be on the path. The fixture's text_of writes the bytes to a file in
 * its temporary folder, has qpdf check the structure and returns the text that pdftotext extracts.
 * Most assertions search that text; the QR test goes on to turn the same file into an image and
 * decode it. File names and line wrapping are tested without a PDF.
 */
#include "invoicing/pdf/voucher_pdf.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <cstdio>
#include <fstream>
#include <memory>

#include "invoicing/pdf/arca_qr.h"
#include "invoicing/pdf/pdf_page.h"
#include "support/temp_folder.h"

namespace quelvo::test {
namespace {

// Throws when the text is not valid JSON or not an object. The result is returned by value, so it
// does not depend on the parsed temporary.
boost::json::object voucher(std::string_view json) { return boost::json::parse(json).as_object(); }

// Gives count lines of 1000 cents each, so a matching voucher total is 1000 × count. A count of 0
// gives "[]".
std::string lines_json(int count) {
  std::string lines = "[";
  for (int i = 1; i <= count; ++i)
    lines += std::string(i > 1 ? "," : "") + R"({"detalle":"Producto )" + std::to_string(i) +
             R"(","cantidad":1,"precioCentavos":1000,"miles":0,"neto":1000,"iva":0,"total":1000})";
  return lines + "]";
}

// Runs a command and answers its standard output.
std::string output_of(const std::string& command) {
  // pclose as the deleter closes the pipe and waits for the command on every way out of the
  // function.
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  // Output arrives in chunks of up to 4096 bytes and is appended by length, which keeps form feeds
  // and zero bytes. A read of 0 ends the loop.
  char buffer[4096];
  while (std::size_t read = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, read);
  return out;
}

class VoucherPdfTest : public ::testing::Test {
 protected:
  // The file checked by qpdf and read back by pdftotext.
  std::string text_of(const std::string& pdf) {
    // The name is fixed, so a second call in the same test overwrites the file, and the QR test
    // can find it again.
    const std::string file = (folder.path() / "v.pdf").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before qpdf opens it. Binary mode keeps the byte offsets inside the PDF correct.
    std::ofstream(file, std::ios::binary) << pdf;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. 2>&1 lets the
    // search see both output streams.
    EXPECT_NE(
        output_of("qpdf --check '" + file + "' 2>&1").find("No syntax or stream encoding errors"),
        std::string::npos);
    return output_of("pdftotext -layout '" + file + "' - 2>/dev/null");
  }
  // GoogleTest builds a new fixture for each test, so each one has its own folder object.
  TempFolder folder;
};

// Deliberately unfinished JSON: it ends in a comma, and each test appends the last fields and the
// closing brace. The j delimiter is needed because the name contains (sur) followed by a quote,
// which would end a plain raw string.
const char* kFacturaB =
    R"j({"tipo":"B","letra":"B","numero":41,"punto_venta":3,"fecha":"2026-03-10",)j"
    R"j("razon_social":"Kiosco Ñandú (sur)","cuit":"20123456786","condicion":"consumidor_final",)j"
    R"j("condicion_venta":"CONTADO","lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":12100,)j"
    R"j("miles":2100,"neto":10000,"iva":2100,"total":12100}],"neto":10000,"iva":2100,"total":12100,)j"
    R"j("ivas":[{"miles":2100,"etiqueta":"21%","monto":2100}],"cae":"",)j";

TEST_F(VoucherPdfTest, AFacturaBPrintsItsNetPricesAndTotals) {
  const std::string pdf = invoicing::voucher_pdf(
      voucher(std::string(kFacturaB) + R"("cae_vencimiento":""})"), {}, std::nullopt);
  EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  EXPECT_TRUE(pdf.ends_with("%%EOF"));
  // Read from the raw bytes: \321 and \372 are the octal codes of Ñ and ú, and the parentheses of
  // the name are escaped because bare ones delimit a PDF string.
  EXPECT_NE(pdf.find("(Kiosco \\321and\\372 \\(sur\\)) Tj"), std::string::npos);
  const std::string text = text_of(pdf);
  // The line's 12100 includes VAT, so 100,00 and 21,00 appear only if net and VAT are printed
  // apart.
  for (const char* expected :
       {"FACTURA", "0003-00000041", "COD. 006", "SUBTOTAL", "100,00", "IVA 21%", "21,00", "TOTAL",
        "121,00", "CIENTO VEINTI", "CAE: pendiente de autorización de ARCA",
        "Sin CAE este documento no es un comprobante de ARCA."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // A voucher of one page carries no page count.
  EXPECT_EQ(text.find("Página"), std::string::npos);
}

TEST_F(VoucherPdfTest, TwelveLinesToAPage) {
  const struct {
    int lines;
    int pages;
  } cases[] = {{0, 1}, {12, 1}, {13, 2}, {25, 3}};
  for (const auto& c : cases) {
    const std::string text = text_of(invoicing::voucher_pdf(
        voucher(R"({"tipo":"P","numero":7,"fecha":"2026-03-10","razon_social":"Tito","lineas":)" +
                lines_json(c.lines) + R"(,"total":)" + std::to_string(1000 * c.lines) + "}"),
        {}, std::nullopt));
    // pdftotext ends each page with a form feed, so counting them counts pages: 25 lines fill 12 +
    // 12 + 1, three pages.
    const std::size_t form_feeds = std::count(text.begin(), text.end(), '\f');
    EXPECT_EQ(form_feeds, static_cast<std::size_t>(c.pages)) << c.lines;
    if (c.pages > 1) {
      EXPECT_NE(text.find("Página 1 de " + std::to_string(c.pages)), std::string::npos);
      EXPECT_NE(text.find("Página " + std::to_string(c.pages) + " de " + std::to_string(c.pages)),
                std::string::npos);
    }
  }
}

TEST_F(VoucherPdfTest, ABudgetWithADiscountShowsGrossLinesAndTheDiscount) {
  // The stored line total of 1800 is already discounted. The gross figure is 2 × 1000 = 2000,
  // equal to the subtotal, and 2000 − 200 gives 1800. The euro sign in the name comes out as a
  // question mark.
  const std::string text = text_of(invoicing::voucher_pdf(
      voucher(
          R"({"tipo":"P","numero":7,"fecha":"2026-03-10","razon_social":"Tito €",)"
          R"("lineas":[{"detalle":"Pan","cantidad":2,"precioCentavos":1000,"miles":0,)"
          R"("neto":1800,"iva":0,"total":1800}],"total":1800,"subtotal":2000,"descuento":200})"),
      {}, std::nullopt));
  for (const char* expected :
       {"Presupuesto", "Nro. 000007", "Tito ?", "$ 20,00", "Subtotal", "Descuento", "$ 2,00",
        "$ 18,00", "Este documento no es válido como factura."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Invoices and credit notes are named with point of sale and number, P and X with the six-digit
// number alone.
TEST(VoucherPdf, FileNamesAndWrapping) {
  EXPECT_EQ(invoicing::voucher_file_name(voucher(R"({"tipo":"A","numero":10,"punto_venta":3})")),
            "Factura-A-0003-00000010.pdf");
  EXPECT_EQ(invoicing::voucher_file_name(voucher(R"({"tipo":"NCB","numero":2,"punto_venta":3})")),
            "Nota-de-credito-B-0003-00000002.pdf");
  EXPECT_EQ(invoicing::voucher_file_name(voucher(R"({"tipo":"P","numero":7})")),
            "Presupuesto-000007.pdf");
  EXPECT_EQ(invoicing::voucher_file_name(voucher(R"({"tipo":"X","numero":7})")),
            "Remito-000007.pdf");
  EXPECT_EQ(invoicing::pdf::wrapped("  uno   dos ", 40), (std::vector<std::string>{"uno dos"}));
  // Empty text still gives one entry, a single space, so the result is not an empty list.
  EXPECT_EQ(invoicing::pdf::wrapped("", 40), (std::vector<std::string>{" "}));
  // "Queso cremoso de" has 16 characters, and " campo" would make 22, over the limit of 20.
  EXPECT_EQ(invoicing::pdf::wrapped("Queso cremoso de campo en horma grande", 20),
            (std::vector<std::string>{"Queso cremoso de", "campo en horma", "grande"}));
  // A word longer than the width is cut, and the next one fills the room left: "o", a space and
  // "espialid" make exactly 10.
  EXPECT_EQ(invoicing::pdf::wrapped("Supercalifragilistico espialidoso", 10),
            (std::vector<std::string>{"Supercalif", "ragilistic", "o espialid", "oso"}));
}

// EVP_DecodeBlock writes three bytes for every four characters and turns "=" padding into zero
// bytes that it still counts. The loop strips them, which suits text but would damage binary data
// ending in zeros.
std::string from_base64(std::string text) {
  std::string out(3 * text.size() / 4, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  out.resize(written);
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

TEST_F(VoucherPdfTest, AnAuthorisedInvoiceCarriesArcasQrCode) {
  // Adds a second "cae" after the empty one in kFacturaB; the parser keeps the last of two equal
  // keys.
  const boost::json::object authorised =
      voucher(std::string(kFacturaB) + R"("cae":"76123456789012","cae_vencimiento":"2026-03-20"})");
  const std::string pdf = invoicing::voucher_pdf(authorised, {}, std::nullopt);
  // Has to run before pdftoppm, since this call writes the v.pdf that is converted below.
  const std::string text = text_of(pdf);
  EXPECT_NE(text.find("CAE: 76123456789012"), std::string::npos);
  EXPECT_NE(text.find("Vencimiento CAE: 20/03/2026"), std::string::npos);
  const std::string file = (folder.path() / "v.pdf").string();
  const std::string image = (folder.path() / "v").string();
  // -singlefile writes v.png with no page number in its name, which is the file zbarimg reads.
  ASSERT_EQ(
      std::system(("pdftoppm -r 200 -png -singlefile '" + file + "' '" + image + "'").c_str()), 0);
  std::string address = output_of("zbarimg -q --raw '" + image + ".png' 2>/dev/null");
  while (!address.empty() && address.back() == '\n') address.pop_back();
  const std::string prefix = "https://www.afip.gob.ar/fe/qr/?p=";
  // Stops on a mismatch, because substr below throws if the address is shorter than the prefix.
  ASSERT_TRUE(address.starts_with(prefix)) << address;
  // Compared as text, so key order and number format count: 12100 cents must read 121.00, and the
  // CUIT and CAE, stored as text, become bare numbers.
  EXPECT_EQ(from_base64(address.substr(prefix.size())),
            R"({"ver":1,"fecha":"2026-03-10","cuit":30712345671,"ptoVta":3,"tipoCmp":6,)"
            R"("nroCmp":41,"importe":121.00,"moneda":"PES","ctz":1,"tipoDocRec":80,)"
            R"("nroDocRec":20123456786,"tipoCodAut":"E","codAut":76123456789012})");
}

}  // namespace
}  // namespace quelvo::test
