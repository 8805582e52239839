// The catalog lists kept by hand: products with their price and stock, and suppliers, added,
// counted again in the list and removed, each change saved in the catalog document at once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openWithAdministrator } from "./support/first_administrator.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, sql } from "./support/session.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const storedCatalog = (profile) => {
  const [{ datos }] = JSON.parse(
    sql(profile, "SELECT datos FROM filas WHERE tabla = 'meta' AND clave = 'catalogo'"),
  );
  return JSON.parse(datos);
};

async function addProduct(page, { producto, precio, cantidad = "" }) {
  await page.getByLabel("Producto", { exact: true }).fill(producto);
  await page.getByLabel("Precio", { exact: true }).fill(precio);
  await page.getByLabel("Cantidad en existencia").fill(cantidad);
  await page.getByRole("button", { name: "Agregar" }).click();
}

test("a product priced 1.500 is stored as 150000 cents; a stock of 12,5 or -3 is refused", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithAdministrator(browser, session);
    await page.getByRole("button", { name: "Lista de productos", exact: true }).click();
    await page.getByText("Todavía no hay productos cargados.").waitFor();

    await addProduct(page, { producto: "Queso cremoso", precio: "1.500" });
    await page.getByText("$ 1.500,00").waitFor();
    // The form empties once the answer to "Agregar" is shown.
    await page.waitForFunction(() => document.getElementById("campo-nombre").value === "");

    const refusal = "La cantidad tiene que ser un número entero, desde cero.";
    for (const cantidad of ["12,5", "-3"]) {
      await addProduct(page, { producto: "Dulce de leche", precio: "900", cantidad });
      await page.getByRole("alert").filter({ hasText: refusal }).waitFor();
      assert.equal(await page.getByRole("alert").textContent(), refusal);
      assert.equal(await page.getByLabel("Producto", { exact: true }).inputValue(), "Dulce de leche");
      assert.equal(await page.getByLabel("Cantidad en existencia").inputValue(), cantidad);
    }
    await page.getByLabel("Cantidad en existencia").fill("4");
    await page.getByRole("button", { name: "Agregar" }).click();
    await page.getByLabel("Cantidad de Dulce de leche").waitFor();
    assert.equal(await page.getByRole("alert").count(), 0);

    // Counting again in the list: the count is sent when the input is left, and a refused one
    // goes back to the stored count (none yet).
    const queso = page.getByLabel("Cantidad de Queso cremoso");
    const leave = async (cantidad) => {
      await queso.fill(cantidad);
      const answered = page.waitForResponse((answer) => answer.url().endsWith("/_/evento"));
      await queso.press("Tab");
      await answered;
    };
    await leave("12,5");
    await page.waitForFunction(
      () => document.querySelector('[aria-label="Cantidad de Queso cremoso"]')?.value === "",
    );
    await leave("8");
    await quelvo.stop();

    const { precios } = storedCatalog(session.profile);
    assert.deepEqual(
      precios.map(({ nombre, precio, stock }) => ({ nombre, precio, stock })),
      [
        { nombre: "Queso cremoso", precio: 150000, stock: 8 },
        { nombre: "Dulce de leche", precio: 90000, stock: 4 },
      ],
    );
  } finally {
    await session.remove();
  }
});

test("suppliers typed with markup show as text and are removed at once", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithAdministrator(browser, session);
    await page.getByRole("button", { name: "Proveedores", exact: true }).click();
    const odd = "<img src=x onerror=alert(1)>";
    await page.getByLabel("Nombre", { exact: true }).fill(odd);
    await page.getByLabel("Rubro").fill("<b>Lácteos</b>");
    await page.getByRole("button", { name: "Agregar" }).click();
    await page.getByText(odd, { exact: true }).waitFor();
    await page.getByText("<b>Lácteos</b>", { exact: true }).waitFor();
    assert.equal(await page.locator("#root img, #root b").count(), 0);

    await page.getByRole("button", { name: "Quitar" }).click();
    await page.getByText("Todavía no hay proveedores.").waitFor();
    await quelvo.stop();
    assert.deepEqual(storedCatalog(session.profile).proveedores, []);
  } finally {
    await session.remove();
  }
});

// Enter in the last field typed saves the entry; the form is emptied on screen too, the focused
// field included, and the focus goes back to the first field for the next entry.
test("entries added by Enter one after another keep nothing of the previous one", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithAdministrator(browser, session);
    const addByEnter = async (values) => {
      for (const [label, value] of Object.entries(values)) {
        await page.getByLabel(label, { exact: true }).fill(value);
      }
      await page.keyboard.press("Enter");
      await page.locator(".fila strong", { hasText: values[Object.keys(values)[0]] }).waitFor();
      await page.waitForFunction(() => document.activeElement?.name === "nombre");
    };
    const cases = [
      {
        menu: "Lista de productos",
        first: { Producto: "Queso cremoso", Precio: "1.500", "Cantidad en existencia": "15" },
        second: { Producto: "Dulce de leche", Precio: "900" },
      },
      { menu: "Proveedores", first: { Nombre: "Lácteos del Sur", Rubro: "Lácteos" }, second: { Nombre: "Don Pepe" } },
    ];
    for (const { menu, first, second } of cases) {
      await page.getByRole("button", { name: menu, exact: true }).click();
      await page.getByRole("heading", { name: menu }).waitFor();
      await addByEnter(first);
      for (const label of Object.keys(first)) {
        assert.equal(await page.getByLabel(label, { exact: true }).inputValue(), "", `${menu}: ${label}`);
      }
      await addByEnter(second);
    }
    await quelvo.stop();

    const { precios, proveedores } = storedCatalog(session.profile);
    assert.deepEqual(
      precios.map(({ nombre, precio, stock }) => ({ nombre, precio, stock })),
      [
        { nombre: "Queso cremoso", precio: 150000, stock: 15 },
        { nombre: "Dulce de leche", precio: 90000, stock: undefined },
      ],
    );
    assert.deepEqual(
      proveedores.map(({ nombre, rubro }) => ({ nombre, rubro: rubro || "" })),
      [
        { nombre: "Lácteos del Sur", rubro: "Lácteos" },
        { nombre: "Don Pepe", rubro: "" },
      ],
    );
  } finally {
    await session.remove();
  }
});
