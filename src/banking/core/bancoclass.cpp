#include "banking/core/bancoclass.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFileInfo>

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;
using VIRaUtil::TrimCtl;

namespace {

std::shared_ptr<const DeclaracaoBanco> declaracaoBase()
{
    static const auto d = std::make_shared<const DeclaracaoBanco>();
    return d;
}

QString zerosDe(const QString &formato)
{
    return QString(formato.size(), u'0');
}

// The records' date patterns as the layouts write them ("ddmmyyyy", "ddmmyy", "dd/mm/yyyy").
QString formatarData(TDateTime data, const QString &formato)
{
    QString qt = formato;
    qt.replace(QLatin1String("mm"), QLatin1String("MM"));
    return data.toString(qt);
}

// A day count of the protest instruction: two digits; a longer count is refused rather than cut.
QString doisDigitosDias(const RIDOzBancoClass &banco, const RIDOzTitulo &t, const char *campo, int dias)
{
    if (dias < 0 || dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 de %3 dias não cabe nas 2 posições da instrução")
                                .arg(IdentificarTitulo(&t, banco.Boleto().ListadeBoletos().IndexOf(&t)), QLatin1String(campo))
                                .arg(dias));
    return QString::number(dias).rightJustified(2, u'0');
}

int inteiroOuZero(QStringView texto)
{
    // Two plain digits (a motive's slot) without the general parser.
    if (texto.size() == 2 && texto[0] >= u'0' && texto[0] <= u'9' && texto[1] >= u'0' && texto[1] <= u'9')
        return (texto[0].unicode() - u'0') * 10 + (texto[1].unicode() - u'0');
    bool ok = false;
    const int n = VIRaUtil::TrimCtlView(texto).toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

RIDOzBancoClass::RIDOzBancoClass(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : fpAOwner(owner), m_declaracao(declaracao ? std::move(declaracao) : declaracaoBase()),
      m_perfil(m_declaracao->perfil)
{
}

RIDOzBancoClass::~RIDOzBancoClass() = default;

RIDOzBoleto &RIDOzBancoClass::Boleto() const
{
    return *fpAOwner->VIRaBoleto();
}

const RIDOzCedente &RIDOzBancoClass::Cedente() const
{
    return Boleto().Cedente();
}

RIDOzLayoutRemessa RIDOzBancoClass::LayoutAtual() const
{
    return Boleto().LayoutRemessa;
}

const LayoutBanco *RIDOzBancoClass::Layout(RIDOzLayoutRemessa layout) const
{
    for (const LayoutBanco &l : m_declaracao->layouts)
        if (l.layout == layout) return &l;
    return nullptr;
}

QString RIDOzBancoClass::NossoNumeroDoTitulo(const QString &lido, RIDOzLayoutRemessa layout, const QString &carteira) const
{
    QString d;
    for (const QChar c : lido)
        if (c >= u'0' && c <= u'9') d += c;
    const LayoutBanco *l = Layout(layout);
    if (!l) return d;
    const NossoNumeroRetorno &r = l->nossoNumeroRetorno;
    if (r.regra) return r.regra(*this, d, carteira);
    d.chop(std::min<qsizetype>(r.digitosFinais, d.size()));
    const QString conv = Cedente().Convenio.trimmed();
    if (r.semConvenio && !conv.isEmpty() && d.size() > conv.size() && d.startsWith(conv)) d.remove(0, conv.size());
    if (r.guardar > 0 && d.size() > r.guardar) d = d.right(r.guardar);
    return d;
}

QString RIDOzBancoClass::NossoNumeroDoTitulo(const RIDOzTitulo &lido, RIDOzLayoutRemessa layout) const
{
    const LayoutBanco *l = Layout(layout);
    const bool correspondente = l && l->nossoNumeroRetorno.doCorrespondente;
    return NossoNumeroDoTitulo(correspondente ? lido.NossoNumeroCorrespondente : lido.NossoNumero(), layout, lido.Carteira());
}

void RIDOzBancoClass::ExigirDisponivel() const
{
    if (!m_declaracao->disponivel)
        throw Exception(QStringLiteral("O banco %1 (%2, número %3) ainda não tem seus boletos e arquivos "
                                       "implementados nesta versão.")
                            .arg(NomeNasMensagens(), m_perfil.Classe)
                            .arg(m_perfil.Numero, 3, 10, QLatin1Char('0')));
}

std::optional<FaltaBeneficiario> RIDOzBancoClass::FaltaNoBeneficiario(bool doBoleto) const
{
    const RIDOzCedente &c = Cedente();
    const auto significativos = [](const QString &s) {
        QString d = OnlyNumber(s);
        while (d.startsWith(u'0')) d.remove(0, 1);
        return d;
    };
    const struct { const char *campo, *coluna; QString valor; int largura; } campos[] = {
        {"agência", "numero_agencia", c.Agencia(), m_perfil.TamanhoAgencia}, {"conta", "n_conta", c.Conta(), m_perfil.TamanhoConta}};
    for (const auto &campo : campos)
        if (campo.largura > 0 && significativos(campo.valor).size() > campo.largura)
            return FaltaBeneficiario{QLatin1String(campo.coluna),
                                     QStringLiteral("o valor \"%1\" do campo %2 do beneficiário não cabe nas %3 posições do banco %4")
                                         .arg(campo.valor, QString::fromUtf8(campo.campo))
                                         .arg(campo.largura)
                                         .arg(NomeNasMensagens())};
    if (!doBoleto) return std::nullopt;
    if (m_perfil.DigitoContaNoBoleto && c.ContaDigito.trimmed().isEmpty())
        return FaltaBeneficiario{QStringLiteral("digito_conta"),
                                 QStringLiteral("o boleto do banco %1 leva o dígito da conta do beneficiário, que não foi informado")
                                     .arg(NomeNasMensagens())};
    const int maximo = m_perfil.TamanhoMaximoCodigoCedente;
    if (maximo > 0 && (significativos(c.CodigoCedente).size() > maximo || OnlyNumber(c.CodigoCedente) != c.CodigoCedente.trimmed()))
        return FaltaBeneficiario{QStringLiteral("codigo_cedente"),
                                 QStringLiteral("o código do beneficiário \"%1\" não cabe nas %2 posições numéricas do boleto do banco %3")
                                     .arg(c.CodigoCedente.trimmed())
                                     .arg(maximo)
                                     .arg(NomeNasMensagens())};
    return std::nullopt;
}

void RIDOzBancoClass::ConferirContaBeneficiario(const RIDOzTitulo *t, bool doBoleto) const
{
    if (const auto falta = FaltaNoBeneficiario(doBoleto))
        throw ERegistroCnab(IdentificarTitulo(t, t ? Boleto().ListadeBoletos().IndexOf(t) : -1) + QStringLiteral(": ") + falta->texto);
}

const ProvedorTexto *RIDOzBancoClass::Provedor(const char *nome) const
{
    const auto it = m_declaracao->provedores.constFind(QLatin1String(nome));
    return it != m_declaracao->provedores.constEnd() ? &*it : nullptr;
}

const ProvedorLinha *RIDOzBancoClass::ProvedorDeLinha(const char *nome) const
{
    for (const auto &[n, p] : m_provedoresLidos)
        if (n == nome) return p;
    const auto it = m_declaracao->provedoresLinha.constFind(QLatin1String(nome));
    const ProvedorLinha *p = it != m_declaracao->provedoresLinha.constEnd() ? &*it : nullptr;
    m_provedoresLidos.emplace_back(nome, p);
    return p;
}

int RIDOzBancoClass::Inteiro(const char *nome, int padrao) const
{
    const QHash<QString, int> &h = m_declaracao->inteiros;
    if (h.isEmpty()) return padrao;
    const RIDOzLayoutRemessa layout = LayoutAtual();
    for (const InteiroLido &i : m_inteirosLidos)
        if (i.nome == nome && i.layout == layout) return i.declarado ? i.valor : padrao;
    const QString chave = QLatin1String(nome);
    auto it = h.constFind(chave + (layout == c240 ? QLatin1String(":c240") : QLatin1String(":c400")));
    if (it == h.constEnd()) it = h.constFind(chave);
    const bool declarado = it != h.constEnd();
    m_inteirosLidos.push_back({nome, layout, declarado, declarado ? *it : 0});
    return declarado ? *it : padrao;
}

const TabelaCodigos &RIDOzBancoClass::Tabela() const
{
    static const TabelaCodigos vazia;
    return m_declaracao->tabela ? *m_declaracao->tabela : vazia;
}

ContextoRegistro RIDOzBancoClass::Contexto(const RIDOzTitulo *t, ExecucaoRemessa &execucao, int numeroRemessa) const
{
    return ContextoRegistro{*this, Boleto(), Cedente(), t, execucao, numeroRemessa};
}

QString RIDOzBancoClass::Montar(const QList<RegistroCnab> &registros, const ContextoRegistro &ctx) const
{
    QStringList linhas;
    for (const RegistroCnab &r : registros)
        if (!r.escrever || r.escrever(ctx)) linhas.append(r.montar(ctx));
    return linhas.join(QStringLiteral("\r\n"));
}

#define QVR_PROVEDOR(nome, titulo)                                         \
    if (const ProvedorTexto *p = Provedor(nome)) return (*p)(*this, titulo)

// ---------------------------------------------------------------------------------------------------
// Slip texts, digits and codes

QString RIDOzBancoClass::GetLocalPagamento() const
{
    QVR_PROVEDOR("GetLocalPagamento", nullptr);
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(m_perfil.Nome);
}

QString RIDOzBancoClass::CalcularFatorVencimento(TDateTime data) const
{
    if (data.isZero()) return QStringLiteral("0000");
    static const qint64 base = TDateTime::encodeDate(2000, 7, 3).dayNumber();
    const qint64 d = data.dayNumber() - base;
    const qint64 r = d % 9000;  // C++ keeps the sign of d
    return QString::number(std::max<qint64>(0, r + 1000)).rightJustified(4, u'0');
}

QString RIDOzBancoClass::CalcularDigitoCodigoBarras(const QString &digitos) const
{
    m_modulo.CalculoPadrao();
    m_modulo.Documento = digitos;
    m_modulo.Calcular();
    const int d = m_modulo.DigitoFinal();
    return QString::number(d == 0 ? 1 : d);
}

QString RIDOzBancoClass::FormatarMoraJurosRemessa(int largura, const RIDOzTitulo &t) const
{
    const Decimal mult = Decimal::fromString(QLatin1String("1") + QString(m_perfil.CasasDecimaisMoraJuros, u'0'));
    const Decimal v = (Decimal::fromCurrency(t.ValorMoraJuros) * mult).roundTo(0);
    return QString::number(static_cast<qlonglong>(v.wholeUnits())).rightJustified(largura, u'0');
}

Currency RIDOzBancoClass::ValorMoraJurosDia(const RIDOzTitulo &t)
{
    const Decimal figura = Decimal::fromCurrency(t.ValorMoraJuros);
    const Decimal valor = Decimal::fromCurrency(t.ValorDocumento());
    switch (t.CodigoMoraJuros) {
    case cjTaxaMensal:
    case cjValorMensal: return (valor * figura / 100 / 30).roundTo(2).toCurrency();
    case cjTaxaDiaria: return (valor * figura / 100).roundTo(2).toCurrency();
    default: return t.ValorMoraJuros;
    }
}

Currency RIDOzBancoClass::ValorMoraJurosMes(const RIDOzTitulo &t)
{
    const Decimal figura = Decimal::fromCurrency(t.ValorMoraJuros);
    const Decimal valor = Decimal::fromCurrency(t.ValorDocumento());
    switch (t.CodigoMoraJuros) {
    case cjTaxaMensal:
    case cjValorMensal: return (valor * figura / 100).roundTo(2).toCurrency();
    case cjTaxaDiaria: return (valor * figura * 30 / 100).roundTo(2).toCurrency();
    default: return (figura * 30).roundTo(2).toCurrency();
    }
}

Decimal RIDOzBancoClass::TaxaMoraJurosMes(const RIDOzTitulo &t)
{
    const Decimal figura = Decimal::fromCurrency(t.ValorMoraJuros);
    const Decimal valor = Decimal::fromCurrency(t.ValorDocumento());
    switch (t.CodigoMoraJuros) {
    case cjTaxaMensal:
    case cjValorMensal: return figura.roundTo(2);
    case cjTaxaDiaria: return (figura * 30).roundTo(2);
    default: return valor > Decimal() ? (figura * 30 * 100 / valor).roundTo(2) : Decimal();
    }
}

QList<int> RIDOzBancoClass::NumerosRetorno() const
{
    if (!m_perfil.NumerosRetorno.isEmpty()) return m_perfil.NumerosRetorno;
    QList<int> r{m_perfil.Numero};
    if (m_perfil.NumeroCorrespondente > 0 && m_perfil.NumeroCorrespondente != m_perfil.Numero) r.append(m_perfil.NumeroCorrespondente);
    return r;
}

QList<int> RIDOzBancoClass::NumerosRetornoLeitura() const
{
    return m_perfil.NumerosRetorno.isEmpty() ? QList<int>{m_perfil.Numero} : m_perfil.NumerosRetorno;
}

QString RIDOzBancoClass::DefineNumeroDocumentoModulo(const RIDOzTitulo &t) const
{
    if (m_declaracao->documentoModulo) return m_declaracao->documentoModulo(*this, &t);
    return t.Carteira() + t.NossoNumero();
}

QString RIDOzBancoClass::ConverterDigitoModuloFinal() const
{
    return QString::number(m_modulo.DigitoFinal());
}

QString RIDOzBancoClass::DefineCampoLivreCodigoBarras(const RIDOzTitulo &t) const
{
    if (m_declaracao->campoLivre) return m_declaracao->campoLivre(*this, &t);
    return {};
}

void RIDOzBancoClass::ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const
{
    nossoNumero = QStringLiteral("0");
    digito = QStringLiteral("0");
    if (Cedente().ResponEmissao == tbBancoEmite) {
        nossoNumero = QString(CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero(), QString()), u'0');
        return;
    }
    nossoNumero = t.NossoNumero();
    digito = t.NossoNumero().isEmpty() ? QStringLiteral("0") : CalcularDigitoVerificador(t);
}

QString RIDOzBancoClass::MontaInstrucoesCNAB400(const RIDOzTitulo &t, int numeroRegistro) const
{
    if (t.Mensagem.size() <= 1) return {};
    QString nn, dv;
    ValidaNossoNumeroResponsavel(nn, dv, t);
    const auto msg = [&](int i) {
        return FormatarCampo(i < t.Mensagem.size() ? TiraAcentos(Cp1252::singleByteText(t.Mensagem[i])) : QString(), 80, FormatoCampo::Brancos);
    };
    const RIDOzCedente &c = Cedente();
    return QStringLiteral("2") + msg(1) + msg(2) + msg(3) + msg(4) + QStringLiteral("000000") + QString(13, u'0') +
           QStringLiteral("000000") + QString(13, u'0') + QString(7, u' ') +
           QString::number(inteiroOuZero(t.Carteira())).rightJustified(3, u'0') +
           QString::number(OnlyNumber(c.Agencia()).toLongLong()).rightJustified(5, u'0') +
           QString::number(OnlyNumber(c.Conta()).toLongLong()).rightJustified(7, u'0') + c.ContaDigito + nn + dv +
           QString::number(numeroRegistro + 1).rightJustified(6, u'0');
}

QString RIDOzBancoClass::DefineEspecieDoc(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineEspecieDoc", &t);
    const RIDOzLayoutRemessa layout = LayoutAtual();
    // The bank's own species first, then the codes every bank shares.
    for (const TabelaCodigos *tabela : {&Tabela(), &TabelaCodigos::Base()}) {
        bool achou = false;
        const QString codigo = tabela->Especie(layout, t.EspecieDoc, &achou);
        if (achou) return codigo;
    }
    return layout == c240 ? QStringLiteral("99") : t.EspecieDoc;
}

QString RIDOzBancoClass::DefineTipoSacado(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineTipoSacado", &t);
    switch (t.Sacado().Pessoa) {
    case pFisica: return QStringLiteral("01");
    case pJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

QString RIDOzBancoClass::DefineTipoSacadoAvalista(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineTipoSacadoAvalista", &t);
    switch (t.Sacado().SacadoAvalista.Pessoa) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    case pOutras: return QStringLiteral("9");
    default: return QStringLiteral("0");
    }
}

QString RIDOzBancoClass::DefineTipoBoleto(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineTipoBoleto", &t);
    return t.CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1");
}

QString RIDOzBancoClass::InstrucoesProtesto(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("InstrucoesProtesto", &t);
    const auto dois = [](const QString &s) { return TrimCtl(s).rightJustified(2, u'0'); };
    const QString i1 = dois(t.Instrucao1), i2 = dois(t.Instrucao2);
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento())
        return (i1 == QLatin1String("00") ? QStringLiteral("06") : i1) + doisDigitosDias(*this, t, "protesto", DiasEntre(t.Vencimento(), t.DataProtesto()));
    if (TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == QLatin1String("31")) return QStringLiteral("9999");
    if (t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento())
        return i2 + doisDigitosDias(*this, t, "baixa", DiasEntre(t.Vencimento(), t.DataBaixa));
    return i1 + i2;
}

QString RIDOzBancoClass::DefineCaracTitulo(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineCaracTitulo", &t);
    switch (t.CaracTitulo) {
    case tcVinculada: return QStringLiteral("2");
    case tcCaucionada: return QStringLiteral("3");
    case tcDescontada: return QStringLiteral("4");
    case tcVendor: return QStringLiteral("5");
    default: return QStringLiteral("1");
    }
}

QString RIDOzBancoClass::DefineCodigoProtesto(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineCodigoProtesto", &t);
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: return QStringLiteral("1");
    case cnProtestarUteis: return QStringLiteral("2");
    case cnNaoProtestar: return QStringLiteral("3");
    case cnNegativar: return QStringLiteral("7");
    case cnNaoNegativar: return QStringLiteral("8");
    default: return QStringLiteral("0");
    }
}

QString RIDOzBancoClass::DefineTipoDiasProtesto(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineTipoDiasProtesto", &t);
    return t.TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("1");
}

QString RIDOzBancoClass::DefineAceite(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineAceite", &t);
    return t.Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString RIDOzBancoClass::DefineCodigoMoraJuros(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineCodigoMoraJuros", &t);
    if (!t.CodigoMora().isEmpty()) return t.CodigoMora();
    if (t.ValorMoraJuros > Currency())
        return (t.CodigoMoraJuros == cjTaxaMensal || t.CodigoMoraJuros == cjValorMensal) ? QStringLiteral("2")
                                                                                            : QStringLiteral("1");
    return QStringLiteral("3");
}

QString RIDOzBancoClass::DefineDataMoraJuros(const RIDOzTitulo &t, const QString &formato) const
{
    if (t.ValorMoraJuros > Currency() && t.DataMoraJuros > TDateTime()) return formatarData(t.DataMoraJuros, formato);
    return zerosDe(formato);
}

QString RIDOzBancoClass::DefineCodigoDesconto(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineCodigoDesconto", &t);
    if (t.ValorDesconto > Currency())
        return t.TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2") : QStringLiteral("1");
    return QStringLiteral("0");
}

QString RIDOzBancoClass::DefineDataDesconto(const RIDOzTitulo &t, const QString &formato) const
{
    if (t.ValorDesconto > Currency() && t.DataDesconto > TDateTime()) return formatarData(t.DataDesconto, formato);
    return zerosDe(formato);
}

QString RIDOzBancoClass::DefineCodigoMulta(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("DefineCodigoMulta", &t);
    return t.PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0");
}

QString RIDOzBancoClass::DefineDataMulta(const RIDOzTitulo &t, const QString &formato) const
{
    if (!(t.PercentualMulta > Decimal())) return zerosDe(formato);
    return formatarData(t.DataMulta > TDateTime() ? t.DataMulta : t.Vencimento().addDays(1), formato);
}

QString RIDOzBancoClass::DefineNossoNumeroRetorno(const QString &linha, const LeituraRetorno &leitura) const
{
    const int largura = Boleto().LerNossoNumeroCompleto ? m_perfil.TamanhoMaximoNossoNum : DefineTamanhoNossoNumeroRetorno();
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, largura);
}

int RIDOzBancoClass::DefineTamanhoContaRemessa() const { return Inteiro("DefineTamanhoContaRemessa", m_perfil.TamanhoConta); }
int RIDOzBancoClass::DefineTamanhoAgenciaRemessa() const { return Inteiro("DefineTamanhoAgenciaRemessa", m_perfil.TamanhoAgencia); }

int RIDOzBancoClass::DefinePosicaoNossoNumeroRetorno() const
{
    return Inteiro("DefinePosicaoNossoNumeroRetorno", LayoutAtual() == c240 ? 46 : 71);
}

int RIDOzBancoClass::DefineTamanhoNossoNumeroRetorno() const
{
    return Inteiro("DefineTamanhoNossoNumeroRetorno", m_perfil.TamanhoMaximoNossoNum);
}

int RIDOzBancoClass::DefinePosicaoCarteiraRetorno() const
{
    return Inteiro("DefinePosicaoCarteiraRetorno", LayoutAtual() == c240 ? 39 : 22);
}

#define QVR_PROVEDOR_LINHA(nome)                                               \
    if (const ProvedorLinha *p = ProvedorDeLinha(nome)) return (*p)(*this, linha)

QString RIDOzBancoClass::DefineDataOcorrencia(const QString &linha) const
{
    QVR_PROVEDOR_LINHA("DefineDataOcorrencia");
    return linha.mid(137, 2) + u'/' + linha.mid(139, 2) + u'/' + linha.mid(141, 4);
}

QString RIDOzBancoClass::DefineSeuNumeroRetorno(const QString &linha) const
{
    QVR_PROVEDOR_LINHA("DefineSeuNumeroRetorno");
    return linha.mid(105, 25);
}

QString RIDOzBancoClass::DefinerCnpjCPFRetorno240(const QString &linha) const
{
    QVR_PROVEDOR_LINHA("DefinerCnpjCPFRetorno240");
    return OnlyNumber(linha.mid(18, 14));
}

QString RIDOzBancoClass::DefineNumeroDocumentoRetorno(const QString &linha) const
{
    QVR_PROVEDOR_LINHA("DefineNumeroDocumentoRetorno");
    return linha.mid(58, m_perfil.TamanhoNumeroDocumento);
}

void RIDOzBancoClass::DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const
{
    for (int p = 214; p <= 222; p += 2) {
        const QString codigo = linha.mid(p - 1, 2).trimmed();
        if (codigo.isEmpty() || codigo == QLatin1String("00")) continue;
        t.MotivoRejeicaoComando.append(codigo);
        t.DescricaoMotivoRejeicaoComando.append(
            fpAOwner->CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, inteiroOuZero(codigo)));
    }
}

void RIDOzBancoClass::DefineCanalLiquidacaoRetorno240(const QString &, RIDOzTitulo &) const {}

QString RIDOzBancoClass::DefineTipoInscricao() const
{
    return Cedente().TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

QString RIDOzBancoClass::DefineResponsEmissao() const
{
    switch (Cedente().ResponEmissao) {
    case tbBancoEmite: return QStringLiteral("1");
    case tbBancoReemite: return QStringLiteral("4");
    case tbBancoNaoReemite: return QStringLiteral("5");
    default: return QStringLiteral("2");
    }
}

QString RIDOzBancoClass::DefineCampoConvenio(int largura) const
{
    return FormatarCampo(Cedente().Convenio, largura, FormatoCampo::Zeros);
}

QString RIDOzBancoClass::DefineCampoDigitoAgencia() const
{
    return FormatarCampo(Cedente().AgenciaDigito, 1, FormatoCampo::Zeros);
}

QString RIDOzBancoClass::DefineCampoDigitoConta() const
{
    return FormatarCampo(Cedente().ContaDigito, 1, FormatoCampo::Zeros);
}

QString RIDOzBancoClass::DefineCampoDigitoAgenciaConta() const
{
    // A two-character account digit carries the joint digit in its last character when none is set;
    // the beneficiary itself is not changed.
    const RIDOzCedente &c = Cedente();
    QString dv = c.DigitoVerificadorAgenciaConta;
    if (c.ContaDigito.size() > 1 && dv.trimmed().isEmpty()) dv = c.ContaDigito.right(1);
    return FormatarCampo(dv, 1, FormatoCampo::Direita);
}

QString RIDOzBancoClass::DefinePosicaoUsoExclusivo() const
{
    QVR_PROVEDOR("DefinePosicaoUsoExclusivo", nullptr);
    return QString(20, u' ') + FormatarCampo(QStringLiteral("REMESSA-PRODUCAO"), 20, FormatoCampo::Brancos) + QString(29, u' ');
}

QString RIDOzBancoClass::DefineCodBeneficiarioHeader() const
{
    QVR_PROVEDOR("DefineCodBeneficiarioHeader", nullptr);
    return {};
}

QString RIDOzBancoClass::DefineTipoDocumento() const
{
    return Cedente().TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

QString RIDOzBancoClass::DefineAceiteImpressao(const RIDOzTitulo &t) const
{
    return t.Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N");
}

void RIDOzBancoClass::EhObrigatorioAgencia() const
{
    if (Cedente().Agencia().isEmpty()) throw Exception(QStringLiteral("Agência não informada"));
}

void RIDOzBancoClass::EhObrigatorioAgenciaDV() const
{
    if (Cedente().AgenciaDigito.isEmpty()) throw Exception(QStringLiteral("Dígito da agência não informado"));
}

void RIDOzBancoClass::EhObrigatorioConta() const
{
    if (Cedente().Conta().isEmpty()) throw Exception(QStringLiteral("Conta não informada"));
}

void RIDOzBancoClass::EhObrigatorioContaDV() const
{
    if (Cedente().ContaDigito.isEmpty()) throw Exception(QStringLiteral("Dígito da conta não informado"));
}

void RIDOzBancoClass::EhObrigatorioNomeBeneficiario() const
{
    if (Cedente().Nome.isEmpty()) throw Exception(QStringLiteral("Nome do cedente não informado"));
}

QString RIDOzBancoClass::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    const QString documento = DefineNumeroDocumentoModulo(t);
    if (const std::optional<RegraDigito> &regra = m_declaracao->digitoNossoNumero) {
        ResultadoDigito r;
        if (regra->pesosFixos.isEmpty() && regra->somaAlgarismos < 0) {
            // A cycle the engine runs itself, so that its results stay readable for the hooks.
            m_modulo.MultiplicadorInicial = regra->inicial;
            m_modulo.MultiplicadorFinal = regra->final;
            m_modulo.MultiplicadorAtual = regra->atual;
            m_modulo.FormulaDigito = regra->formula;
            m_modulo.Documento = documento;
            m_modulo.Calcular();
            r = {m_modulo.SomaDigitos(), m_modulo.ModuloFinal(), m_modulo.DigitoFinal()};
        } else {
            r = regra->calcular(documento);
        }
        const auto it = regra->porResto.constFind(r.resto);
        return it != regra->porResto.constEnd() ? *it : QString::number(r.digito);
    }
    m_modulo.CalculoPadrao();
    if (m_perfil.ModuloMultiplicadorInicial > 0) m_modulo.MultiplicadorInicial = m_perfil.ModuloMultiplicadorInicial;
    if (m_perfil.ModuloMultiplicadorFinal > 0) m_modulo.MultiplicadorFinal = m_perfil.ModuloMultiplicadorFinal;
    if (m_perfil.ModuloMultiplicadorAtual > 0) m_modulo.MultiplicadorAtual = m_perfil.ModuloMultiplicadorAtual;
    m_modulo.Documento = documento;
    m_modulo.Calcular();
    return ConverterDigitoModuloFinal();
}

QString RIDOzBancoClass::CompletarNossoNumero(const QString &digitos) const
{
    return digitos;
}

QString RIDOzBancoClass::NossoNumeroDoContador(qint64 contador) const
{
    const QString n = QString::number(contador);
    return m_perfil.ContadorComZeros ? n.rightJustified(m_perfil.TamanhoMaximoNossoNum, u'0') : n;
}

int RIDOzBancoClass::CalcularTamMaximoNossoNumero(const QString &, const QString &, const QString &) const
{
    return m_perfil.TamanhoMaximoNossoNum;
}

QString RIDOzBancoClass::TipoDescontoToString(RIDOzTipoDesconto tipo) const
{
    return QString::number(static_cast<int>(tipo));
}

QString RIDOzBancoClass::TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const
{
    return Tabela().TipoOcorrenciaToDescricao(LayoutAtual(), tipo);
}

QString RIDOzBancoClass::DescricaoOcorrenciaLida(RIDOzTipoOcorrencia tipo) const
{
    const QString proprio = TipoOcorrenciaToDescricao(tipo).trimmed();
    return proprio.isEmpty() ? DescricaoGeralOcorrencia(tipo) : proprio;
}

QString RIDOzBancoClass::AvisoOcorrenciaDesconhecida(const QString &codigo, RIDOzTipoOcorrencia tipo) const
{
    return QStringLiteral("ocorrência %1 desconhecida do banco, lida como \"%2\"").arg(codigo, DescricaoOcorrenciaLida(tipo));
}

RIDOzTipoOcorrencia RIDOzBancoClass::CodOcorrenciaToTipo(int codigo) const
{
    return Tabela().CodOcorrenciaToTipo(LayoutAtual(), codigo);
}

QString RIDOzBancoClass::TipoOcorrenciaToCod(RIDOzTipoOcorrencia tipo) const
{
    return Tabela().TipoOcorrenciaToCod(LayoutAtual(), tipo);
}

QString RIDOzBancoClass::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return Tabela().Motivo(tipo, codigo);
}

QString RIDOzBancoClass::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    return Tabela().Motivo(tipo, codigo);
}

QString RIDOzBancoClass::CompOcorrenciaOutrosDadosToDescricao(RIDOzComplementoOcorrenciaOutrosDados) const { return {}; }
QString RIDOzBancoClass::CompOcorrenciaOutrosDadosToCodigo(RIDOzComplementoOcorrenciaOutrosDados) const { return {}; }

RIDOzTipoOcorrencia RIDOzBancoClass::CodOcorrenciaToTipoRemessa(int codigo) const
{
    return Tabela().CodOcorrenciaToTipoRemessa(LayoutAtual(), codigo);
}

QString RIDOzBancoClass::TipoOcorrenciaToCodRemessa(RIDOzTipoOcorrencia tipo) const
{
    return Tabela().TipoOcorrenciaToCodRemessa(LayoutAtual(), tipo);
}

// ---------------------------------------------------------------------------------------------------
// Barcode and digitable line

QString RIDOzBancoClass::MontarCodigoBarras(const RIDOzTitulo &t) const
{
    ExigirDisponivel();
    ConferirContaBeneficiario(&t, true);
    const QString fator = CalcularFatorVencimento(t.Vencimento());
    const qint64 cents = EmCentavos(t.ValorDocumento());
    if (cents < 0 || cents > 9999999999LL)
        throw Exception(QStringLiteral("%1: o valor %2 não cabe no código de barras (até 99.999.999,99)")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)),
                                 t.ValorDocumento().toStringBR(2, true)));
    const QString livre = DefineCampoLivreCodigoBarras(t);
    if (livre.size() != 25 || OnlyNumber(livre).size() != 25)
        throw Exception(QStringLiteral("%1: o campo livre do código de barras do banco %2 tem %3 caracteres em vez de 25 dígitos: \"%4\"")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), NomeNasMensagens())
                            .arg(livre.size())
                            .arg(livre));
    QString s;
    s.reserve(44);
    s += QString::number(m_perfil.Numero).rightJustified(3, u'0').left(3);
    s += u'9';
    s += fator;
    s += QString::number(cents).rightJustified(10, u'0');
    s += livre;
    s.insert(4, CalcularDigitoCodigoBarras(s));
    return s;
}

QString RIDOzBancoClass::MontarCampoNossoNumero(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("MontarCampoNossoNumero", &t);
    return t.NossoNumero();
}

void RIDOzBancoClass::ConferirCodigoBarras(const QString &cb) const
{
    if (cb.isEmpty()) throw Exception(QStringLiteral("Código de barras vazio: não há linha digitável a montar."));
    for (const QChar c : cb)
        if (c < u'0' || c > u'9')
            throw Exception(QStringLiteral("Código de barras com caractere que não é dígito: \"%1\"").arg(cb));
    if (cb.size() != 44)
        throw Exception(QStringLiteral("Código de barras com %1 dígitos em vez de 44: \"%2\"").arg(cb.size()).arg(cb));
    const QString digito = CalcularDigitoCodigoBarras(cb.left(4) + cb.mid(5));
    if (cb.mid(4, 1) != digito)
        throw Exception(QStringLiteral("Código de barras com dígito verificador %1 (posição 5); o calculado é %2: \"%3\"")
                            .arg(cb.mid(4, 1), digito, cb));
}

QString RIDOzBancoClass::MontarLinhaDigitavel(const QString &cb, const RIDOzTitulo *) const
{
    ConferirCodigoBarras(cb);
    // Modulo 10, weights 2, 1, 2 ... from the right: the engine's pure form, without building texts.
    QString r;
    r.reserve(54);
    const auto grupo = [&](QStringView digitos) {
        r += digitos.left(5);
        r += u'.';
        r += digitos.mid(5);
        r += QChar(u'0' + CalcularDigito(digitos, 1, 2, 2, frModulo10).digito);
    };
    QString g1;
    g1.reserve(9);
    g1 += QStringView(cb).left(3);
    g1 += u'9';
    g1 += QStringView(cb).mid(19, 5);
    grupo(g1);
    r += u' ';
    grupo(QStringView(cb).mid(24, 10));
    r += u' ';
    grupo(QStringView(cb).mid(34, 10));
    r += u' ';
    r += QStringView(cb).mid(4, 1);
    r += u' ';
    r += QStringView(cb).mid(5, 14);
    return r;
}

QString RIDOzBancoClass::MontarCampoCodigoCedente(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("MontarCampoCodigoCedente", &t);
    const RIDOzCedente &c = Cedente();
    return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
}

QString RIDOzBancoClass::MontarCampoCarteira(const RIDOzTitulo &t) const
{
    QVR_PROVEDOR("MontarCampoCarteira", &t);
    return t.Carteira();
}

// ---------------------------------------------------------------------------------------------------
// Generic remittance records

namespace {

QString digitos(const QString &s) { return OnlyNumber(s); }

QString codigoOuConta(const ContextoRegistro &c)
{
    const QString codigo = c.banco.DefineCodBeneficiarioHeader().trimmed();
    if (!codigo.isEmpty()) return FormatarCampo(codigo, 14, FormatoCampo::Zeros);
    return FormatarCampo(c.cedente.Conta(), 12, FormatoCampo::Zeros) + c.banco.DefineCampoDigitoConta() +
           c.banco.DefineCampoDigitoAgenciaConta();
}

QString numero3(const ContextoRegistro &c) { return QString::number(c.banco.Numero()); }

QList<RegistroCnab> montarGenericos()
{
    QList<RegistroCnab> r;
    RegistroCnab h400{QStringLiteral("CNAB 400: header genérico"), 400, true, {}, {}};
    h400.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")),
        Texto(12, 15, QStringLiteral("serviço"), [](const ContextoRegistro &) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 20, QStringLiteral("código do cedente"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente; }),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Numerico(77, 3, QStringLiteral("banco"), numero3),
        Texto(80, 15, QStringLiteral("nome do banco"), [](const ContextoRegistro &c) { return c.banco.Nome(); }),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 7),
        CampoRegistro{108, 3, FormatoCampo::Direita, QStringLiteral("parâmetro de movimento"),
                      [](const ContextoRegistro &c) { return c.banco.Perfil().CodParametroMovimento; }, {}, false},
        Numerico(111, 7, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(118, 277),
        Fixo(395, 6, QStringLiteral("000001")),
    };
    r.append(h400);

    RegistroCnab t400{QStringLiteral("CNAB 400: trailer genérico"), 400, true, {}, {}};
    t400.campos = {
        Fixo(1, 1, QStringLiteral("9")),
        Brancos(2, 393),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    r.append(t400);

    RegistroCnab h240{QStringLiteral("CNAB 240: header de arquivo genérico"), 240, false, {}, {}};
    h240.campos = {
        Numerico(1, 3, QStringLiteral("banco"), numero3),
        Fixo(4, 4, QStringLiteral("0000")),
        Fixo(8, 1, QStringLiteral("0")),
        Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return digitos(c.cedente.CNPJCPF()); }),
        Texto(33, 20, QStringLiteral("convênio"), [](const ContextoRegistro &c) { return c.banco.DefineCampoConvenio(20); }),
        Numerico(53, 5, QStringLiteral("agência"), [](const ContextoRegistro &c) { return digitos(c.cedente.Agencia()); }),
        Texto(58, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.banco.DefineCampoDigitoAgencia(); }),
        Texto(59, 14, QStringLiteral("código/conta"), codigoOuConta),
        Texto(73, 30, QStringLiteral("nome do cedente"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](const ContextoRegistro &c) { return c.banco.Nome(); }),
        Brancos(133, 10),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }),
        Numerico(167, 5, QStringLiteral("densidade"), [](const ContextoRegistro &c) { return c.banco.Perfil().DensidadeGravacao; }),
        Texto(172, 69, QStringLiteral("uso exclusivo"), [](const ContextoRegistro &c) { return c.banco.DefinePosicaoUsoExclusivo(); }),
    };
    r.append(h240);

    RegistroCnab l240{QStringLiteral("CNAB 240: header de lote genérico"), 240, false, {}, {}};
    l240.campos = {
        Numerico(1, 3, QStringLiteral("banco"), numero3),
        Fixo(4, 4, QStringLiteral("0001")),
        Fixo(8, 1, QStringLiteral("1")),
        Fixo(9, 1, QStringLiteral("R")),
        Fixo(10, 2, QStringLiteral("01")),
        Brancos(12, 2),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return digitos(c.cedente.CNPJCPF()); }),
        Texto(34, 20, QStringLiteral("convênio"), [](const ContextoRegistro &c) { return c.banco.DefineCampoConvenio(20); }),
        Numerico(54, 5, QStringLiteral("agência"), [](const ContextoRegistro &c) { return c.cedente.Agencia(); }),
        Texto(59, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.banco.DefineCampoDigitoAgencia(); }),
        Texto(60, 14, QStringLiteral("código/conta"), codigoOuConta),
        Texto(74, 30, QStringLiteral("nome do cedente"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Brancos(104, 40),
        Brancos(144, 40),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Fixo(200, 8, QStringLiteral("00000000")),
        Brancos(208, 33),
    };
    r.append(l240);

    RegistroCnab tl240{QStringLiteral("CNAB 240: trailer de lote genérico"), 240, false, {}, {}};
    tl240.campos = {
        Numerico(1, 3, QStringLiteral("banco"), numero3),
        Fixo(4, 4, QStringLiteral("0001")),
        Fixo(8, 1, QStringLiteral("5")),
        Brancos(9, 9),
        Numerico(18, 6, QStringLiteral("registros do lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Numerico(24, 6, QStringLiteral("títulos do lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
        Numerico(30, 17, QStringLiteral("valor do lote"), [](const ContextoRegistro &c) { return QString::number(EmCentavos(c.execucao.VlrRegsCobranca)); }, true),
        Zeros(47, 6), Zeros(53, 17), Zeros(70, 6), Zeros(76, 17), Zeros(93, 6), Zeros(99, 17),
        Brancos(116, 125),
    };
    r.append(tl240);

    RegistroCnab ta240{QStringLiteral("CNAB 240: trailer de arquivo genérico"), 240, false, {}, {}};
    ta240.campos = {
        Numerico(1, 3, QStringLiteral("banco"), numero3),
        Fixo(4, 4, QStringLiteral("9999")),
        Fixo(8, 1, QStringLiteral("9")),
        Brancos(9, 9),
        Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
        Fixo(30, 6, QStringLiteral("000000")),
        Brancos(36, 205),
    };
    r.append(ta240);
    return r;
}

}  // namespace

const QList<RegistroCnab> &RIDOzBancoClass::RegistrosGenericos()
{
    static const QList<RegistroCnab> r = montarGenericos();
    return r;
}

QList<const RegistroCnab *> RIDOzBancoClass::RegistrosDeclarados() const
{
    QList<const RegistroCnab *> r;
    for (const LayoutBanco &l : m_declaracao->layouts)
        for (const QList<RegistroCnab> *grupo : {&l.cabecalho, &l.detalhe, &l.rodape})
            for (const RegistroCnab &reg : *grupo) r.append(&reg);
    return r;
}

bool RIDOzBancoClass::EscreveDetalhes(RIDOzLayoutRemessa layout) const
{
    const LayoutBanco *l = Layout(layout);
    return m_declaracao->disponivel && l && l->escreve && !l->detalhe.isEmpty();
}

QString RIDOzBancoClass::RecusaLayoutRemessa(RIDOzLayoutRemessa) const { return {}; }

bool RIDOzBancoClass::GuardaNomeArquivoRemessa() const { return false; }

void RIDOzBancoClass::GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const
{
    const LayoutBanco *l = Layout(c400);
    const ContextoRegistro ctx = Contexto(nullptr, execucao, numeroRemessa);
    if (l && !l->cabecalho.isEmpty()) {
        for (const RegistroCnab &r : l->cabecalho)
            if (!r.escrever || r.escrever(ctx)) execucao.Entradas().append(r.montar(ctx));
        return;
    }
    execucao.Entradas().append(RegistrosGenericos()[0].montar(ctx));
}

QString RIDOzBancoClass::GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const
{
    const LayoutBanco *l = Layout(c240);
    const ContextoRegistro ctx = Contexto(nullptr, execucao, numeroRemessa);
    if (l && !l->cabecalho.isEmpty()) return Montar(l->cabecalho, ctx);
    return RegistrosGenericos()[2].montar(ctx) + QStringLiteral("\r\n") + RegistrosGenericos()[3].montar(ctx);
}

void RIDOzBancoClass::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    const LayoutBanco *l = Layout(c400);
    if (!l || !l->escreve) return;
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    for (const RegistroCnab &r : l->detalhe)
        if (!r.escrever || r.escrever(ctx)) execucao.Entradas().append(r.montar(ctx));
    execucao.ContarTitulo(t);
}

QString RIDOzBancoClass::GerarRegistroTransacao240(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    const LayoutBanco *l = Layout(c240);
    if (!l || !l->escreve) return {};
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    QStringList linhas;
    for (const RegistroCnab &r : l->detalhe)
        if (!r.escrever || r.escrever(ctx)) linhas.append(r.montar(ctx));
    execucao.QtdRegsLote += static_cast<int>(linhas.size());
    execucao.ContarTitulo(t);
    return linhas.join(QStringLiteral("\r\n"));
}

void RIDOzBancoClass::GerarRegistroTrailler400(ExecucaoRemessa &execucao) const
{
    const LayoutBanco *l = Layout(c400);
    const ContextoRegistro ctx = Contexto(nullptr, execucao, 0);
    if (l && !l->rodape.isEmpty()) {
        for (const RegistroCnab &r : l->rodape)
            if (!r.escrever || r.escrever(ctx)) execucao.Entradas().append(r.montar(ctx));
        return;
    }
    execucao.Entradas().append(RegistrosGenericos()[1].montar(ctx));
}

QString RIDOzBancoClass::GerarRegistroTrailler240(ExecucaoRemessa &execucao) const
{
    if (execucao.QtdRegsLote == 0) execucao.QtdRegsLote = static_cast<int>(execucao.Entradas().size()) * 3 - 3;
    const LayoutBanco *l = Layout(c240);
    const ContextoRegistro ctx = Contexto(nullptr, execucao, 0);
    if (l && !l->rodape.isEmpty()) return Montar(l->rodape, ctx);
    return RegistrosGenericos()[4].montar(ctx) + QStringLiteral("\r\n") + RegistrosGenericos()[5].montar(ctx);
}

QString RIDOzBancoClass::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    if (!b.NomeArqRemessa.isEmpty()) return dir + u'/' + b.NomeArqRemessa;
    const QString base = dir + QStringLiteral("/cb") + b.Agora().toString(QStringLiteral("ddMM"));
    for (int n = 1; n <= 99; ++n) {
        const QString nome = base + QString::number(n).rightJustified(2, u'0') + QStringLiteral(".rem");
        if (!QFileInfo::exists(nome)) return nome;
    }
    throw Exception(QStringLiteral("Já existem 99 arquivos de remessa de hoje (%101.rem a %199.rem): mova ou apague "
                                   "os antigos, ou informe o nome do arquivo.").arg(base));
}

// ---------------------------------------------------------------------------------------------------
// Generic return readers

namespace {

void motivos400(const RIDOzBancoClass &banco, const QString &linha, int codOcorrencia, RIDOzTitulo &t)
{
    if (codOcorrencia == 19) {
        const QString c = linha.mid(294, 1);
        t.MotivoRejeicaoComando.append(c);
        t.DescricaoMotivoRejeicaoComando.append(c == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                          : QStringLiteral("D - Desprezado"));
        return;
    }
    static const int sempre[] = {2, 6, 9, 10, 15, 17};
    const bool primeiroSempre = std::find(std::begin(sempre), std::end(sempre), codOcorrencia) != std::end(sempre);
    // Gathered first and listed at once: a list grown a motive at a time is allocated again as it grows.
    QString codigos[5], descricoes[5];
    int n = 0;
    for (int i = 0; i < 5; ++i) {
        // A view until the code is kept: most of a file's slots are blank or zero.
        const QStringView bruto = QStringView(linha).mid(318 + 2 * i, 2);
        const QStringView codigo = bruto.trimmed().isEmpty() ? QStringView(u"00") : bruto;
        const bool zero = inteiroOuZero(codigo) == 0 && VIRaUtil::StrIsNumber(codigo.trimmed());
        if (i == 0 && !primeiroSempre && zero) {
            codigos[n] = QStringLiteral("00");
            descricoes[n++] = QStringLiteral("Sem Motivo");
            continue;
        }
        if (i > 0 && zero) continue;
        codigos[n] = codigo.toString();
        descricoes[n] = banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigos[n]);
        ++n;
    }
    const auto listar = [n](QStringList &lista, QString *itens) {
        if (lista.isEmpty())
            lista = QStringList(std::make_move_iterator(itens), std::make_move_iterator(itens + n));
        else
            for (int i = 0; i < n; ++i) lista.append(itens[i]);
    };
    listar(t.MotivoRejeicaoComando, codigos);
    listar(t.DescricaoMotivoRejeicaoComando, descricoes);
}

QList<CampoRetorno> camposGenericos400()
{
    using L = LeituraCampo;
    return {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {215, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {176, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {166, 3, L::Vista, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.bruto, -1); }},
        {169, 4, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
        {296, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
    };
}

QList<CampoRetorno> camposGenericos240T()
{
    using L = LeituraCampo;
    static const RIDOzCaracTitulo caracs[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor};
    return {
        {58, 1, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) {
             bool ok = false;
             const int c = v.texto.toInt(&ok);
             if (!ok) throw EConvertError(QStringLiteral("característica do título (posição 58) não é um número: \"%1\"").arg(v.texto));
             if (c >= 1 && c <= 5) t.CaracTitulo = caracs[c - 1];
         }},
        {74, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
    };
}

QList<CampoRetorno> camposGenericos240Outros()
{
    using L = LeituraCampo;
    return {
        {63, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {48, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {33, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {18, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {123, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
        {108, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {78, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {146, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
    };
}

// The occurrence of a detail: the bank's member for the code, noted when the bank's table lacks it.
void definirOcorrencia(const RIDOzBancoClass &banco, int codigo, RIDOzTitulo &t, LeituraRetorno &leitura)
{
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(codigo);
    if (banco.Declaracao().tabela) {
        bool achou = false;
        banco.Declaracao().tabela->CodOcorrenciaToTipo(leitura.Layout, codigo, &achou);
        if (!achou)
            leitura.Avisar(leitura.LinhaAtual, leitura.AvisoOcorrencia(banco, codigo, t.OcorrenciaOriginal.Tipo));
    }
}

void conferirBanco(const RIDOzBancoClass &banco, const LeituraRetorno &leitura, int numero)
{
    if (!leitura.BancosAceitos.contains(numero))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + banco.Nome());
}

}  // namespace

void RIDOzBancoClass::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    conferirBanco(*this, leitura, LeituraRetorno::Inteiro(header.mid(76, 3), -1));

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.CodigoCedente = header.mid(26, 20).trimmed();
    ca.Nome = header.mid(46, 30).trimmed();
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    if (LeituraRetorno::Inteiro(header.mid(379, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(379, 6));

    const QString primeiro = linhas.value(1);
    const bool pessoa = primeiro.mid(1, 2) == QLatin1String("11");
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    ca.CNPJCPF = pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    ca.Agencia = primeiro.mid(25, m_perfil.TamanhoAgencia).trimmed();
    const int larguraConta = DefineTamanhoContaRemessa();
    ca.Conta = primeiro.mid(29, larguraConta).trimmed();
    ca.ContaDigito = primeiro.mid(29 + larguraConta, 1);
    ca.AgenciaDigito = QStringLiteral("0");

    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    if (!b.LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(b.Cedente().CodigoCedente, 20, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));

    const LayoutBanco *l = Layout(c400);
    const QList<CampoRetorno> &campos = (l && !l->retornoDetalhe.isEmpty()) ? l->retornoDetalhe : CamposRetornoGenericos(c400);
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        const TipoLinhaRetorno tipo = (l && l->seletor) ? l->seletor(linha) : SeletorGenerico(c400, linha);
        switch (tipo) {
        case TipoLinhaRetorno::Titulo: {
            RIDOzTitulo &t = *leitura.NovoTitulo();
            LerCampos(campos, linha, t, leitura);
            const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
            definirOcorrencia(*this, codigo, t, leitura);
            t.setNossoNumeroComLargura(DefineNossoNumeroRetorno(linha, leitura), leitura.TamanhoNossoNumero);
            static const char chaveCarteira = 0;
            t.setCarteira(leitura.TextoDoCampo(&chaveCarteira, QStringView(linha).mid(DefinePosicaoCarteiraRetorno() - 1, 3)));
            if (l && l->motivos) {
                l->motivos(*this, linha, codigo, t);
                break;
            }
            // The generic motives come from the occurrence (109-110), 295 and the slots at 319-328: a
            // line alike in those takes the motives of the line read before it.
            LeituraRetorno::ChaveLinha chave;
            const QStringView v(linha);
            chave.Juntar(v.mid(108, 2)).Juntar(v.mid(294, 1)).Juntar(v.mid(318, 10));
            const bool semMotivos = t.MotivoRejeicaoComando.isEmpty() && t.DescricaoMotivoRejeicaoComando.isEmpty();
            if (const auto *guardados = semMotivos ? leitura.MotivosGuardados(chave) : nullptr) {
                LeituraRetorno::DarMotivos(*guardados, t);
                break;
            }
            MotivosGenericos(*this, linha, codigo, t);
            if (semMotivos) leitura.GuardarMotivos(chave, t);
            break;
        }
        case TipoLinhaRetorno::Transacao4:
        case TipoLinhaRetorno::Complemento:
            if (RIDOzTitulo *t = leitura.UltimoTitulo())
                LerRetorno400Transacao4(*t, linha, leitura);
            else
                leitura.Avisar(i + 1, QStringLiteral("registro tipo %1 antes de qualquer título, ignorado").arg(linha.left(1)));
            break;
        case TipoLinhaRetorno::Ignorar:
            break;
        case TipoLinhaRetorno::Desconhecida:
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            break;
        }
    }
}

void RIDOzBancoClass::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    conferirBanco(*this, leitura, LeituraRetorno::Inteiro(header.mid(0, 3), -1));
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(header.mid(143, 8));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(72, 30).trimmed();
    ca.CNPJCPF = DefinerCnpjCPFRetorno240(header);
    ca.Convenio = header.mid(32, 20).trimmed();
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = header.mid(57, 1).trimmed();
    if (!DefineCodBeneficiarioHeader().trimmed().isEmpty()) {
        ca.CodigoCedente = header.mid(58, 14).trimmed();
    } else {
        ca.Conta = header.mid(58, 12).trimmed();
        ca.ContaDigito = header.mid(70, 1).trimmed();
    }
    ca.TipoInscricao = header.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);

    bool algumT = false, outrosSegmentos = false;
    const LayoutBanco *l = Layout(c240);
    const QList<CampoRetorno> &campos = (l && !l->retornoDetalhe.isEmpty()) ? l->retornoDetalhe : CamposRetornoGenericos(c240);
    const QList<CampoRetorno> &outros = (l && !l->retornoComplemento.isEmpty()) ? l->retornoComplemento : CamposComplementoGenericos240();
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        const TipoLinhaRetorno tipo = (l && l->seletor) ? l->seletor(linha) : SeletorGenerico(c240, linha);
        if (tipo == TipoLinhaRetorno::Ignorar) continue;
        if (tipo == TipoLinhaRetorno::Desconhecida) {
            leitura.Avisar(i + 1, QStringLiteral("registro \"%1\" desconhecido, ignorado").arg(linha.mid(7, 1) + linha.mid(13, 1)));
            continue;
        }
        if (tipo == TipoLinhaRetorno::Titulo) {
            algumT = true;
            RIDOzTitulo &t = *leitura.NovoTitulo();
            t.SeuNumero = DefineSeuNumeroRetorno(linha);
            t.NumeroDocumento = DefineNumeroDocumentoRetorno(linha);
            t.setCarteira(linha.mid(DefinePosicaoCarteiraRetorno() - 1, m_perfil.TamanhoCarteira));
            LerCampos(campos, linha, t, leitura);
            // A bank whose width depends on the title (none fixed for the read) pads through the title's setter.
            if (leitura.TamanhoNossoNumero > 0)
                t.setNossoNumeroComLargura(DefineNossoNumeroRetorno(linha, leitura), leitura.TamanhoNossoNumero);
            else
                t.setNossoNumero(DefineNossoNumeroRetorno(linha, leitura));
            const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2));
            definirOcorrencia(*this, codigo, t, leitura);
            ((l && l->motivos) ? l->motivos : EstrategiaMotivos(MotivosGenericos))(*this, linha, codigo, t);
            continue;
        }
        outrosSegmentos = true;
        RIDOzTitulo *t = leitura.UltimoTitulo();
        if (!t) {
            leitura.Avisar(i + 1, QStringLiteral("segmento %1 antes de qualquer segmento T, ignorado").arg(linha.mid(13, 1)));
            continue;
        }
        LerCampos(outros, linha, *t, leitura);
        const QString data = DefineDataOcorrencia(linha);
        if (data != QLatin1String("00/00/0000"))
            t->DataOcorrencia = LeituraRetorno::DataDDMMAAAA(QString(data).remove(u'/'));
        DefineCanalLiquidacaoRetorno240(linha, *t);
    }
    if (!algumT && outrosSegmentos)
        throw Exception(QStringLiteral("O arquivo não traz nenhum segmento T: não é um retorno de cobrança "
                                       "(é um arquivo de pagamentos?)"));
}

TipoLinhaRetorno RIDOzBancoClass::SeletorGenerico(RIDOzLayoutRemessa layout, const QString &linha)
{
    if (layout == c400) {
        if (linha.startsWith(u'1')) return TipoLinhaRetorno::Titulo;
        if (linha.startsWith(u'4')) return TipoLinhaRetorno::Transacao4;
        return TipoLinhaRetorno::Desconhecida;
    }
    const QChar registro = linha.size() > 7 ? linha[7] : QChar();
    if (registro == u'1' || registro == u'5') return TipoLinhaRetorno::Ignorar;  // batch header and trailer
    if (registro != u'3') return TipoLinhaRetorno::Desconhecida;
    return linha.mid(13, 1) == QLatin1String("T") ? TipoLinhaRetorno::Titulo : TipoLinhaRetorno::Complemento;
}

const QList<CampoRetorno> &RIDOzBancoClass::CamposRetornoGenericos(RIDOzLayoutRemessa layout)
{
    static const QList<CampoRetorno> c400 = camposGenericos400();
    static const QList<CampoRetorno> c240T = camposGenericos240T();
    return layout == ::c400 ? c400 : c240T;
}

const QList<CampoRetorno> &RIDOzBancoClass::CamposComplementoGenericos240()
{
    static const QList<CampoRetorno> c = camposGenericos240Outros();
    return c;
}

void RIDOzBancoClass::MotivosGenericos(const RIDOzBancoClass &banco, const QString &linha, int codigoOcorrencia, RIDOzTitulo &t)
{
    if (banco.LayoutAtual() == c240)
        banco.DefineRejeicaoComplementoRetorno(linha, t);
    else
        motivos400(banco, linha, codigoOcorrencia, t);
}

void RIDOzBancoClass::LerRetorno400Transacao4(RIDOzTitulo &, const QString &, LeituraRetorno &) const {}

bool RIDOzBancoClass::ValidarDadosRetorno(const QString &agencia, const QString &conta, bool validaCodCedente,
                                          const QString &cnpjcpf) const
{
    const RIDOzBoleto &b = Boleto();
    if (b.LeCedenteRetorno) return true;
    const RIDOzCedente &c = b.Cedente();
    if (!cnpjcpf.isEmpty() && cnpjcpf != OnlyNumber(c.CNPJCPF()))
        throw Exception(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(cnpjcpf));
    if (!conta.isEmpty()) {
        const auto numero = [](const QString &s) { return OnlyNumber(s).toLongLong(); };
        bool ok = numero(agencia) == numero(c.Agencia());
        if (validaCodCedente)
            ok = ok && numero(conta) == numero(c.CodigoCedente);
        else
            ok = ok && OnlyNumber(c.Conta()).right(conta.size()) == conta;
        if (!ok)
            throw Exception(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                                .arg(agencia, conta));
    }
    return true;
}
