#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import datetime, sys

def mod11(doc, final=9):
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += (int(ch) if ch.isdigit() else 0) * peso
        peso = 2 if peso == final else peso + 1
    resto = soma % 11
    return resto, (0 if resto <= 1 else 11 - resto)

def mod10(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        p = int(ch) * peso
        soma += p // 10 + p % 10
        peso = 1 if peso == 2 else 2
    d = 10 - soma % 10
    return 0 if d > 9 else d

def fator(venc):
    d = (venc - datetime.date(2000, 7, 3)).days
    return '%04d' % (d % 9000 + 1000)

def linha(cb):
    def campo(s):
        return s[:5] + '.' + s[5:] + str(mod10(s))
    return ' '.join([campo(cb[0:4] + cb[19:24]), campo(cb[24:34]), campo(cb[34:44]), cb[4], cb[5:19]])

linhas = open(sys.argv[1] if len(sys.argv) > 1 else 'boletos.tsv', encoding='utf-8').read().splitlines()
cols = linhas[0].split('\t')
print('Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro')
for n, l in enumerate(linhas[1:], start=2):
    v = dict(zip(cols, l.split('\t')))
    ag, posto, cod = v['Agencia'], v['AgenciaDigito'].zfill(2), v['CodigoCedente'].zfill(5)
    nn = v['NossoNumero'].zfill(5)
    yy = v['DataDocumento'][2:4]
    geracao = '2'
    _, dv = mod11(ag + posto + cod + yy + geracao + nn[-5:])
    campo_nn = '%s/%s%s-%d' % (yy, geracao, nn[-5:], dv)
    modal = v.get('Modalidade', '').strip()[:1] or '1'
    livre = modal + '1' + yy + geracao + nn[-5:] + str(dv) + ag.zfill(4) + posto + cod + '10'
    livre += str(mod11(livre)[1])
    venc = datetime.date.fromisoformat(v['Vencimento'])
    cents = round(float(v['ValorDocumento']) * 100)
    sem = '7489' + fator(venc) + '%010d' % cents + livre
    r, d = mod11(sem)
    d = 11 - r
    if d == 0 or d > 9: d = 1
    cb = sem[:4] + str(d) + sem[4:]
    print('\t'.join([str(n), nn, str(dv), campo_nn, '%s.%s.%s' % (ag, posto, cod), v['Carteira'], livre, cb, linha(cb), '']))
