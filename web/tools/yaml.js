// The parts of the yaml package the page's scenario reader uses, bundled into site/yaml.js as
// one classic script (the page also runs from file://, where modules cannot load).
import { LineCounter, isAlias, isMap, isScalar, isSeq, parseDocument } from 'yaml';

globalThis.scenarioYaml = { LineCounter, isAlias, isMap, isScalar, isSeq, parseDocument };
