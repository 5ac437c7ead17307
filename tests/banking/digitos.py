# Check digits of slips as the banks publish them, for the fixture scripts of each bank folder
# (worked apart from the program).
import datetime


def resto11(doc, maior=9):
    """Sum of the digits weighted 2, 3, ... up to `maior` from the right, modulo 11."""
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += (int(ch) if ch.isdigit() else 0) * peso
        peso = 2 if peso == maior else peso + 1
    return soma % 11


def mod10(doc):
    """Weights 2, 1, ... from the right, a product above 9 as the sum of its digits; 10 - remainder, 0 for 10."""
    soma, peso = 0, 2
    for ch in reversed(doc):
        p = int(ch) * peso
        soma += p // 10 + p % 10
        peso = 1 if peso == 2 else 2
    d = 10 - soma % 10
    return 0 if d > 9 else d


def asbace(doc):
    """The ASBACE pair: mod10, then modulo 11 (weights up to 7) over the text and that digit; a remainder of 1 raises the first digit."""
    d1 = mod10(doc)
    while True:
        r = resto11(doc + str(d1), 7)
        if r == 1:
            d1 = (d1 + 1) % 10
            continue
        return '%d%d' % (d1, 0 if r == 0 else 11 - r)


def fator(venc):
    return '%04d' % ((venc - datetime.date(2000, 7, 3)).days % 9000 + 1000)


def codigo_barras(banco, vencimento, valor, livre):
    """The 44 digits: bank, currency 9, the general digit (1 for remainders 0, 1 and 10), factor, value in cents, free field."""
    sem = banco + '9' + fator(datetime.date.fromisoformat(vencimento)) + '%010d' % round(float(valor) * 100) + livre
    r = resto11(sem)
    d = 1 if r in (0, 1, 10) else 11 - r
    return sem[:4] + str(d) + sem[4:]


def linha_digitavel(cb):
    def campo(s):
        return s[:5] + '.' + s[5:] + str(mod10(s))
    return ' '.join([campo(cb[0:4] + cb[19:24]), campo(cb[24:34]), campo(cb[34:44]), cb[4], cb[5:19]])


def ler_casos(caminho):
    linhas = open(caminho, encoding='utf-8').read().splitlines()
    cols = linhas[0].split('\t')
    return [(n, dict(zip(cols, l.split('\t')))) for n, l in enumerate(linhas[1:], start=2)]


CABECALHO = 'Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro'


def preenchido(v, n):
    """The setters: a positive whole number zero-filled (and cut) to the bank's width, else as given."""
    try:
        i = int(v.strip())
    except ValueError:
        return v
    return str(i).zfill(n)[:n] if i > 0 else v
