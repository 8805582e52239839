// Holds back the page's requests for one screen event, so a test can act while the view that event
// asked for is still on its way, as on a slow or busy computer.
export async function holdEvent(page, evento) {
  let held, release;
  const arrived = new Promise((done) => (held = done));
  const released = new Promise((done) => (release = done));
  await page.route("**/_/evento", async (route) => {
    if (!route.request().postData()?.includes(`_evento=${evento}`)) return route.continue();
    held();
    await released;
    // The page may have given the request up meanwhile.
    await route.continue().catch(() => {});
  });
  return { arrived, release };
}
