// Every screen a person can open: those of the menu, read from the page, and those reached from
// other screens' buttons. Opening one waits for its view.
const withoutMenuEntry = [
  "/informacion", "/archivo", "/facturas/datos", "/facturas/nueva/P", "/facturas/nueva/B", "/config/correcciones",
  "/config/base",
];

export async function everyScreen(page) {
  const menu = await page.evaluate(() =>
    [...document.querySelectorAll(".entrada[data-ruta]")].map((entry) => entry.dataset.ruta),
  );
  if (menu.length === 0) throw new Error("the page shows no menu");
  return [...new Set([...menu, ...withoutMenuEntry])];
}

export async function openScreen(page, origin, route) {
  const view = page.waitForResponse((answer) => answer.url().includes("/_/vista") && answer.status() === 200);
  await page.goto(`${origin}${route}`);
  await view;
  await page.locator("#root main, #root h1").first().waitFor();
}
