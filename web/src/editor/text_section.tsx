// The Selection section for a text, and the text tool.
export function AddTextButton() {
  return null;
}

export function TextSection(_props: { text: number }) {
  return null;
}
