#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 12:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 12']))
        continue
    nn = v['NossoNumero'].zfill(12)
    # modulus 11, weights 2 to 9 over the nosso número: remainders 0 and 1 give 0
    r = resto11(nn)
    dv = '0' if r in (0, 1) else str(11 - r)
    # Santander's free field: 9, the code in 7, nosso número and digit in 13, 0, the modality in 3
    livre = '9' + v['CodigoCedente'].zfill(7) + (nn + dv).zfill(13) + '0' + v['Modalidade'].zfill(3)
    cb = codigo_barras('033', v['Vencimento'], v['ValorDocumento'], livre)
    caixa = (v['Agencia'] + '-' + v['AgenciaDigito'] + '/' + v['CodigoCedente']) if v['AgenciaDigito'] else v['CodigoCedente']
    print('\t'.join([str(n), nn, dv, nn + ' ' + dv, caixa, v['Carteira'].zfill(4), livre, cb, linha_digitavel(cb), '']))
