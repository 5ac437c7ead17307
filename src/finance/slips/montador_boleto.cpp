#include "finance/slips/montador_boleto.h"

#include "banking/core/banco.h"

#include <QRegularExpression>

namespace Boletos {

namespace {

TDateTime dataDoMontador(const QDate& d) { return d.isValid() ? TDateTime::fromQDate(d) : TDateTime(); }

// value × % ÷ 100 in cents.
Currency percentualDoMontador(Currency valor, Decimal percentual)
{
    return RIDOzBoleto::CalcularPercentualValor(valor, percentual).roundTo(2);
}

}  // namespace

QString SoDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

Encargos CalcularEncargos(const AjustesBoleto& a, Currency valor, const QDate& vencimento)
{
    Encargos e;
    if (a.abatimento > Decimal()) {
        e.abatimento = percentualDoMontador(valor, a.abatimento);
        e.dataAbatimento = vencimento.addDays(-a.diasAbatimento);
    }
    if (a.desconto > Decimal()) {
        e.desconto = a.descontoEmReais ? a.desconto.toCurrency().roundTo(2) : percentualDoMontador(valor, a.desconto);
        e.dataDesconto = vencimento.addDays(-a.diasDesconto);
    }
    if (a.diasMulta >= 1) {
        if (a.multa > Decimal()) {
            e.multa = a.multa;
            e.dataMulta = vencimento.addDays(a.diasMulta);
        }
        if (a.jurosMora > Decimal()) {
            // The title carries the rate a month as stored, marked as a rate for every bank: the
            // slip's text, the remittance's interest code and each bank's own code table then all
            // read the figure as a rate; a record field that takes an amount a day derives it from
            // the rate and the title's value (RIDOzBancoClass::ValorMoraJurosDia).
            e.codigoJuros = cjTaxaMensal;
            e.juros = a.jurosMora.toCurrency().roundTo(2);
            e.dataJuros = vencimento.addDays(a.diasMulta);
        }
    }
    // Working days ('U') are counted as working days: a calendar date would be read back by the
    // title as fewer working days over a weekend, and the slip and the remittance would then name an
    // earlier protest than the one set.
    if (a.diasProtesto >= 1)
        e.dataProtesto = a.tipoDiasProtesto.toUpper() == u'U'
                             ? SomarDiasUteis(TDateTime::fromQDate(vencimento), a.diasProtesto).toQDate()
                             : vencimento.addDays(a.diasProtesto);
    return e;
}

QString CodigoInstrucao(const QString& codigo) { return codigo.trimmed().left(2); }

int TipoCobrancaDoBanco(const QString& nomeBanco) { return TipoCobrancaDoNomeBanco(nomeBanco); }

void MontadorBoleto::Preparar(const QString& nomeBanco, const QString& layout, const Beneficiario& c)
{
    m_boleto.ListadeBoletos().Clear();
    m_boleto.Banco().setTipoCobranca(TipoCobrancaDoBanco(nomeBanco));
    m_layout = layout;
    RIDOzCedente& ced = m_boleto.Cedente();
    ced.setTipoInscricao(c.pessoaFisica ? pFisica : pJuridica);
    ced.DigitoVerificadorAgenciaConta = QStringLiteral("0");
    ced.setAgencia(c.agencia);
    ced.AgenciaDigito = c.digitoAgencia;
    ced.setConta(c.conta);
    ced.ContaDigito = c.digitoConta;
    ced.Convenio = c.convenio;
    ced.CodigoCedente = c.codigoCedente;
    ced.CodigoTransmissao = c.codigoTransmissao.trimmed();
    ced.Operacao = c.operacao.trimmed();
    ced.Cidade = c.cidade;
    ced.UF = c.uf;
    ced.setCNPJCPF(SoDigitos(c.cpfCnpj));
    ced.Bairro = c.bairro;
    ced.CEP = SoDigitos(c.cep);
    ced.Complemento = c.complemento;
    ced.Logradouro = c.logradouro;
    ced.Nome = c.nome;
    ced.Telefone = c.telefone;
    ced.Modalidade = c.modalidade;
}

RIDOzTitulo& MontadorBoleto::Adicionar(const AjustesBoleto& a, const DadosTitulo& d, TDateTime agora)
{
    RIDOzBanco& banco = m_boleto.Banco();
    banco.setTamanhoMaximoNossoNum(banco.CalcularTamMaximoNossoNumero(a.carteira, QString::number(d.nossoNumero), QString()));
    const QString nn = banco.NossoNumeroDoContador(d.nossoNumero);
    RIDOzTitulo& t = *m_boleto.CriarTituloNaLista();
    // A blank message of the settings leaves the bank's own place of payment the title was made
    // with: a slip never prints an empty "Local de Pagamento".
    if (!a.localPagamento.trimmed().isEmpty()) t.LocalPagamento = a.localPagamento;
    t.setVencimento(dataDoMontador(d.vencimento));
    t.DataDocumento = dataDoMontador(d.emissao);
    t.NumeroDocumento = d.numeroDocumento;
    t.EspecieDoc = a.especie;
    const QChar tipo = a.tipoDiasProtesto.toUpper();
    if (tipo == u'U') t.setTipoDiasProtesto(diUteis);
    else if (tipo == u'C') t.setTipoDiasProtesto(diCorridos);
    t.Aceite = a.aceite.trimmed().toUpper() == QLatin1String("SIM") ? atSim : atNao;
    t.DataProcessamento = agora;
    t.setCarteira(a.carteira);
    t.setNossoNumero(nn);
    t.setValorDocumento(d.valor);
    t.setTotalParcelas(d.totalParcelas);
    t.setParcela(d.parcela);
    t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;

    const Pagador& p = d.pagador;
    const QChar pessoa = p.pessoa.toUpper();
    if (pessoa == u'F') t.Sacado().Pessoa = pFisica;
    else if (pessoa == u'J') t.Sacado().Pessoa = pJuridica;
    t.Sacado().NomeSacado = p.nome;
    t.Sacado().CNPJCPF = p.cnpjCpf;
    t.Sacado().Logradouro = p.logradouro;
    t.Sacado().Numero = p.numero;
    t.Sacado().Complemento = p.complemento;
    t.Sacado().Bairro = p.bairro;
    t.Sacado().Cidade = p.cidade;
    t.Sacado().UF = p.uf;
    t.Sacado().CEP = SoDigitos(p.cep);
    t.Sacado().Email = p.email;
    t.Sacado().Fone = p.telefone;

    const Encargos e = CalcularEncargos(a, d.valor, d.vencimento);
    t.ValorAbatimento = e.abatimento;
    t.DataAbatimento = dataDoMontador(e.dataAbatimento);
    if (!e.desconto.isZero()) t.TipoDesconto = tdValorFixoAteDataInformada;
    t.ValorDesconto = e.desconto;
    t.DataDesconto = dataDoMontador(e.dataDesconto);
    t.PercentualMulta = e.multa;
    t.DataMulta = dataDoMontador(e.dataMulta);
    t.CodigoMoraJuros = e.codigoJuros;
    t.ValorMoraJuros = e.juros;
    t.DataMoraJuros = dataDoMontador(e.dataJuros);
    if (e.dataProtesto.isValid()) t.setDataProtesto(dataDoMontador(e.dataProtesto));

    t.Instrucao1 = CodigoInstrucao(a.instrucao1);
    t.Instrucao2 = CodigoInstrucao(a.instrucao2);
    t.Instrucao3 = CodigoInstrucao(a.instrucao3);
    t.Mensagem = a.mensagem.isEmpty() ? QStringList() : a.mensagem.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    t.QtdePagamentoParcial = 1;
    t.TipoPagamento = tpNao_Aceita_Valor_Divergente;
    t.Verso = false;
    return t;
}

QString FaltaNoBeneficiario(const Beneficiario& b, int conta)
{
    const QString onde = QStringLiteral(" da conta %1: informe-o em Cadastro De Contas.").arg(conta);
    if (b.nome.trimmed().isEmpty()) return QStringLiteral("O boleto não pode ser gerado sem o nome do beneficiário") + onde;
    const QString documento = SoDigitos(b.cpfCnpj);
    const bool zeros = documento.count(u'0') == documento.size();
    if ((documento.size() != 11 && documento.size() != 14) || zeros)
        return QStringLiteral("O boleto não pode ser gerado sem o CNPJ/CPF do beneficiário") + onde;
    if (b.pessoaFisica != (documento.size() == 11))
        return QStringLiteral("O boleto não pode ser gerado: a Pessoa do beneficiário não corresponde ao seu CNPJ/CPF") + onde;
    return {};
}

Beneficiario BeneficiarioDaVenda(const Financeiro::CedenteBoleto& c)
{
    Beneficiario b;
    b.pessoaFisica = c.pessoaFisica;
    b.agencia = c.agencia;
    b.digitoAgencia = c.digitoAgencia;
    b.conta = c.conta;
    b.digitoConta = c.digitoConta;
    b.convenio = c.convenio;
    b.cidade = c.cidade;
    b.uf = c.estado;
    b.cpfCnpj = c.cpfCnpj;
    b.bairro = c.bairro;
    b.cep = c.cep;
    b.complemento = c.complemento;
    b.logradouro = c.logradouro;
    b.nome = c.nome;
    b.telefone = c.telefone;
    return b;
}

void ComponenteBoletoVenda::Preparar(const Financeiro::CedenteBoleto& c)
{
    // The batch names its bank as "cob" + the name without blanks and its layout as "l" + the column.
    m_lote = c.lote;
    m_montador.Preparar(c.cobranca.mid(3), c.layout.mid(1), BeneficiarioDaVenda(c));
}

}  // namespace Boletos
