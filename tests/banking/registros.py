# Fixed-width records for the hand-made return files of the bank folders (written apart from the
# program).
import os


def linha(largura, campos):
    """A line of `largura` blanks with each (position from 1, text) written over it."""
    l = [' '] * largura
    for pos, texto in campos:
        l[pos - 1:pos - 1 + len(texto)] = texto
    assert len(l) == largura, campos
    return ''.join(l)


def gravar(pasta, nome, linhas):
    """The lines into pasta/nome, each ended by CR LF, in the single-byte code page."""
    with open(os.path.join(pasta, nome), 'wb') as f:
        f.write(''.join(l + '\r\n' for l in linhas).encode('cp1252'))
