#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Caixa's SICOB rules, apart from the program:
# python3 calcular.py > boletos-esperado.tsv. The width: 15 for carteira SR under a convênio whose
# first three characters are 870, else 10. The formatted number: SR electronic (convênio 870 and
# tctEletronica) "8" and the last 14 digits, SR otherwise "82" and the last 8, CS the last 10, any
# other carteira "9" and the last 9 (a number whose left-out digits are not zeros is refused); its
# digit: weights 9 down to 2 from the right, the remainder itself, 10 giving 0. The beneficiary's
# digit: modulus 11 (weights 2 to 9 from the right, 11 - remainder, 0 for 0 and 1) over the agency's
# last 4 and the code's 11. The box: agency "." operation "." account "-" digit. The free field: the
# number, agency and code; the electronic one: the code's last 5, agency, "87", the number's last 14.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11


def digito_nn(nn):
    soma, peso = 0, 9
    for ch in reversed(nn):
        soma += int(ch) * peso
        peso = 9 if peso == 2 else peso - 1
    r = soma % 11
    return '0' if r == 10 else str(r)


def mod11(doc):
    r = resto11(doc)
    return '0' if r in (0, 1) else str(11 - r)


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag = preenchido(v['Agencia'], 5)[-4:]
    cod = v['CodigoCedente'].zfill(11)
    cart, conv = v['Carteira'], v['Convenio']
    w = 15 if cart == 'SR' and conv[:3] == '870' else 10
    d = v['NossoNumero'].zfill(w)
    eletronica = cart == 'SR' and conv[:3] == '870' and v.get('TipoCarteira') == 'tctEletronica'
    prefixo, k = ('8', 14) if eletronica else ('82', 8) if cart == 'SR' else ('', 10) if cart == 'CS' else ('9', 9)
    if d[:-k].strip('0'):
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o nosso número %s não cabe nos %d dígitos da carteira "%s" da Caixa Economica Federal (SICOB)'
                                               % (d, k, cart)]))
        continue
    nn = prefixo + d[-k:]
    dv = digito_nn(nn)
    dvc = mod11(ag + cod)
    caixa = ag + '.' + cod[:3] + '.' + cod[3:] + '-' + dvc
    livre = nn + ag + cod if len(nn) < 12 else cod[-5:] + ag + '87' + nn[-14:]
    cb = codigo_barras('104', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), d, dv, nn + '-' + dv, caixa, cart, livre, cb, linha_digitavel(cb), '']))
