// The Page and Spine sections of the side panel.
export function PageSection() {
  return null;
}

export function SpineSection() {
  return null;
}
