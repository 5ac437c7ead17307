#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 11:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 11']))
        continue
    nn = v['NossoNumero'].zfill(11)
    # modulus 11, weights 2 to 9 over the eleven digits: remainders 0 and 1 give 1 up to version 5, 0 from 6
    r = resto11(nn)
    dv = ('1' if int(v['LayoutVersaoArquivo']) < 6 else '0') if r in (0, 1) else str(11 - r)
    # the box and the free field show digits 2 to 11: a first digit other than zero is refused
    if nn[0] != '0':
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o nosso número %s não cabe nas 10 posições do banco Banco Bs2' % v['NossoNumero']]))
        continue
    caixa = nn[1:] + dv
    livre = '001' + v['CodigoCedente'].zfill(10) + caixa + '8'
    cb = codigo_barras('218', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa, v['Agencia'] + '/' + v['CodigoCedente'], v['Carteira'], livre, cb, linha_digitavel(cb), '']))
