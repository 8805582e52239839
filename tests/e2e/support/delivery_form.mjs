// A paid delivery of "Yerba 1 kg x 10" for $ 1000 to the first customer the search finds, filled
// in on /entrega/nueva up to its last button, "Confirmar y guardar".
export async function fillPaidDelivery(page, origin, search) {
  await page.goto(`${origin}/entrega/nueva`);
  await page.getByLabel("Cliente", { exact: true }).fill(search);
  await page.locator(".elecciones button").first().click();
  await page.getByRole("button", { name: "Cambiar cliente" }).waitFor();
  await page.getByLabel("Descripción").fill("Yerba 1 kg x 10");
  await page.getByLabel("Monto antes del descuento").fill("1000");
  await page.getByRole("button", { name: /^Completa/ }).click();
  await page.getByRole("button", { name: /^Pagado/ }).click();
}
