// The program's days are Buenos Aires days: a row dated by the UTC day lands on tomorrow during
// the last three hours of the evening there.
export const todayInBuenosAires = () =>
  new Intl.DateTimeFormat("en-CA", { timeZone: "America/Argentina/Buenos_Aires" }).format(new Date());
