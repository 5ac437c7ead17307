#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import datetime, sys

PESOS = '319731973197319731973'

def mod11(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 2 if peso == 9 else peso + 1
    return soma % 11

def mod10(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        p = int(ch) * peso
        soma += p // 10 + p % 10
        peso = 1 if peso == 2 else 2
    d = 10 - soma % 10
    return 0 if d > 9 else d

def linha(cb):
    def campo(s):
        return s[:5] + '.' + s[5:] + str(mod10(s))
    return ' '.join([campo(cb[0:4] + cb[19:24]), campo(cb[24:34]), campo(cb[34:44]), cb[4], cb[5:19]])

linhas = open(sys.argv[1] if len(sys.argv) > 1 else 'boletos.tsv', encoding='utf-8').read().splitlines()
cols = linhas[0].split('\t')
print('Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro')
for n, l in enumerate(linhas[1:], start=2):
    v = dict(zip(cols, l.split('\t')))
    ag = v['Agencia'].zfill(4)
    cod = v['CodigoCedente']
    nn = v['NossoNumero'].zfill(7)
    doc = ag[:4] + cod.zfill(10)[:10] + nn
    soma = sum(int(a) * int(b) for a, b in zip(doc, PESOS))
    dv = 11 - soma % 11
    if dv >= 10: dv = 0
    cart = v['Carteira']
    campo_ced = ag + '/' + cod[:-1] + '-' + cod[-1:]
    if cart not in ('1', '3'):
        # a refused row has only its message
        print('\t'.join([str(n)] + [''] * 8 + ['Carteira Inválida.\r\nUtilize "1" ou "3".'.replace('\r', ' ').replace('\n', ' ')]))
        continue
    livre = cart + ag + v.get('Modalidade', '').strip().zfill(2) + cod.strip().zfill(7)[:7] + (nn + str(dv))[:8] + '001'
    venc = datetime.date.fromisoformat(v['Vencimento'])
    fator = '%04d' % ((venc - datetime.date(2000, 7, 3)).days % 9000 + 1000)
    cents = round(float(v['ValorDocumento']) * 100)
    sem = '7569' + fator + '%010d' % cents + livre
    r = mod11(sem)
    d = 11 - r
    if d == 0 or d > 9: d = 1
    cb = sem[:4] + str(d) + sem[4:]
    print('\t'.join([str(n), nn, str(dv), '%s-%d' % (nn, dv), campo_ced, cart, livre, cb, linha(cb), '']))
