#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from CrediSIS's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv. The number: six digits; its digit: modulus 11
# with weights 2 to 9 from the right, remainder 0 giving 1, 1 giving 0, else 11 - remainder (10: 1).
# The slip's number: "097", the digit, agency in 4, convênio in 6 and the number in 6 (refused when
# the agency or the convênio is longer); the free field "00000" and that number; the beneficiary box:
# agency "-" digit "/" account as a number "-" digit; the carteira box: carteira, "/" and modality
# when there is one.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 12), preenchido(v['Carteira'], 2)
    conv, modal = v['Convenio'], v.get('Modalidade', '')
    nn = v['NossoNumero'].zfill(6)
    r = resto11(nn)
    dv = '1' if r == 0 else '0' if r == 1 else str((11 - r) % 10)
    if len(conv) > 6:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o convênio "%s" não cabe nos 6 dígitos do nosso número do CrediSIS' % conv]))
        continue
    caixa = '097' + dv + ag.zfill(4) + conv.zfill(6) + str(int(nn)).zfill(6)
    livre = '00000' + caixa
    cb = codigo_barras('097', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa, ag + '-' + v['AgenciaDigito'] + '/' + str(int(conta)) + '-' + v['ContaDigito'],
                     cart + ('/' + modal if modal else ''), livre, cb, linha_digitavel(cb), '']))
