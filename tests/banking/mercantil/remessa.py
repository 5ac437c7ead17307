#!/usr/bin/env python3
# Works out Banco Mercantil's CNAB 400 remittance of remessa.tsv from the bank's record tables, apart
# from the program: python3 remessa.py > remessa-esperada.txt (one record a line). The beneficiary
# and the clock are the test's: "Loja Modelo Ltda", CNPJ 11.222.333/0001-81, agency 1234-5, code
# 123456789, no modality ("22"), remittance 7 written on 02/05/2024.
import datetime, os, sys
from decimal import Decimal, ROUND_HALF_EVEN
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import ler_casos, resto11

AGENCIA, CODIGO, CNPJ, NOME, MOD = '1234', '123456789', '11222333000181', 'Loja Modelo Ltda', '22'
HOJE = datetime.date(2024, 5, 2)
COMANDOS = {'toRemessaBaixar': '02', 'toRemessaConcederAbatimento': '04', 'toRemessaCancelarAbatimento': '05',
            'toRemessaAlterarVencimento': '06', 'toRemessaAlterarNumeroControle': '08', 'toRemessaProtestar': '09',
            'toRemessaCancelarInstrucaoProtestoBaixa': '18', 'toRemessaCancelarInstrucaoProtesto': '19',
            'toRemessaOutrasOcorrencias': '31'}

so = lambda s: ''.join(c for c in s if c.isdigit())
zeros = lambda s, n: s.rjust(n, '0')[:n]
brancos = lambda s, n: s.ljust(n)[:n]
depois = lambda s, n: s.ljust(n, '0')[:n]
cents = lambda v: str(int((Decimal(v or '0') * 100).quantize(Decimal(1), ROUND_HALF_EVEN)))
data = lambda s: datetime.date.fromisoformat(s).strftime('%d%m%y') if s else '000000'
maiusc = lambda s: ''.join(c.upper() if 'a' <= c <= 'z' else c for c in s)


def registro(campos):
    l = ''.join(campos)
    assert len(l) == 400, (len(l), campos)
    return maiusc(l)


linhas = [registro(['01REMESSA01', brancos('COBRANCA', 15), brancos(AGENCIA, 4), zeros(CNPJ, 15), ' ', brancos(NOME, 30), '389',
                    'BANCO MERCANTIL', HOJE.strftime('%d%m%y'), ' ' * 281, '01600   ', zeros('7', 5), '000001'])]
for n, v in ler_casos(os.path.join(aqui, 'remessa.tsv')):
    nn, cart = v['NossoNumero'].zfill(6), v['Carteira'].zfill(2)
    r = resto11(AGENCIA + MOD + cart + nn, 9)
    comp = AGENCIA + MOD + cart + nn + ('0' if r <= 1 else str(11 - r))
    multa = Decimal(v['PercentualMulta'] or '0')
    venc = datetime.date.fromisoformat(v['Vencimento'])
    pessoa = {'pFisica': '01', 'pJuridica': '02'}.get(v['Pessoa'], '99')
    linhas.append(registro([
        '1', '092' if multa > 0 else '000', zeros(str(int((multa * 100).quantize(Decimal(1)))), 13),
        (venc + datetime.timedelta(days=1)).strftime('%d%m%y'), ' ' * 5, zeros(CODIGO, 9), zeros(v['SeuNumero'], 25), comp,
        ' ' * 5, zeros(CNPJ, 15), zeros(cents(v['ValorDocumento']), 10), '1', COMANDOS.get(v['Ocorrencia'], '01'),
        brancos(v['NumeroDocumento'], 10), venc.strftime('%d%m%y'), zeros(cents(v['ValorDocumento']), 13), '389', '00000', '01',
        'S' if v['Aceite'] == 'atSim' else 'N', data(v['DataDocumento']), zeros(v['Instrucao1'], 2), zeros(v['Instrucao2'], 2),
        zeros(cents(v['ValorMoraJuros']), 13), data(v['DataDesconto']), zeros(cents(v['ValorDesconto']), 13), '0' * 13, '0' * 13,
        pessoa, zeros(so(v['SacadoCNPJCPF']), 14), brancos(v['NomeSacado'], 40), brancos(v['Logradouro'] + v['Numero'], 40),
        brancos(v['Bairro'], 12), depois(v['CEP'], 8), brancos(v['Cidade'], 15), brancos(v['UF'], 2), brancos(v['Avalista'], 30),
        ' ' * 12, '1', zeros(str(len(linhas) + 1), 6)]))
linhas.append(registro(['9', ' ' * 393, zeros(str(len(linhas) + 1), 6)]))
sys.stdout.write(''.join(l + '\n' for l in linhas))
