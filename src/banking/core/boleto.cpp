/*
 * Implements the boleto component: it holds the titles, passes bank-specific work to the bank
 * object it owns and page output to an attached engine. Remittance runs one way: the mandatory
 * data is checked, the bank builds the records, and the encoded bytes go to a file or a caller's
 * device. Return runs the other way: bytes are split into lines, the first line fixes layout and
 * bank, the bank's reader fills a separate reading object, and its results move into the component
 * once the checks pass. The two directions share LayoutRemessa, NumeroArquivo and the title list,
 * so a return read replaces what a remittance would have used. Failures are exceptions, and
 * several methods put changed fields back before passing them on.
 */
#include "banking/core/boleto.h"

#include "platform/gravacao_inteira.h"
#include "platform/virautil.h"
#include "platform/arquivolimitado.h"
#include "platform/cp1252.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

using VIRaUtil::OnlyNumber;

namespace {

// Amounts inside the standard messages go through here, with two decimals and the currency sign in
// front; the fine message adds its own sign instead.
QString moeda(Currency v)
{
    return QStringLiteral("R$ ") + v.toStringBR(2, true);
}

QString data(TDateTime d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Addresses split at ";" when there is one, else at ","; a quoted part keeps its separators.
QStringList dividirEnderecos(const QString &texto)
{
    // The separator is picked once for the whole text. With \";\" present, commas are ordinary
    // characters, so \"Silva, Ana; Bia\" gives two entries and not three.
    const QChar sep = texto.contains(u';') ? u';' : u',';
    QStringList r;
    QString atual;
    bool aspas = false;
    for (const QChar c : texto) {
        // The quote only flips the flag and is kept in the piece, because it falls through to the
        // append below.
        if (c == u'"') aspas = !aspas;
        if (c == sep && !aspas) {
            // Blank pieces are dropped, so a trailing or doubled separator adds no empty address:
            // \"ana;;bia;\" gives two entries.
            if (!atual.trimmed().isEmpty()) r.append(atual.trimmed());
            atual.clear();
            continue;
        }
        atual += c;
    }
    // The last piece has no separator after it and must be added here. Empty input leaves the list
    // empty, which EnviarEmail reports as a missing recipient.
    if (!atual.trimmed().isEmpty()) r.append(atual.trimmed());
    return r;
}

// True for the codes 0 to 31 and 127, so tab, CR and LF count. A text that gets past this check
// has none of these line breaks and can go into one line of a mail header.
bool temControle(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 32 || c.unicode() == 127) return true;
    return false;
}

// A file the engine wrote in this call: present, not empty, modified since the call started.
void conferirArquivoGerado(const QString &caminho, const QDateTime &inicio, const QString &oque)
{
    // The tests go from missing to empty to old, so the message names the first thing that is
    // wrong. A leftover file from an earlier run passes the first two and is caught only by its
    // time.
    const QFileInfo fi(caminho);
    if (caminho.isEmpty() || !fi.exists())
        throw Exception(QStringLiteral("O %1 dos boletos não foi gerado: \"%2\" não existe.").arg(oque, caminho));
    if (fi.size() == 0)
        throw Exception(QStringLiteral("O %1 dos boletos está vazio: \"%2\".").arg(oque, caminho));
    // One second of slack allows for file times stored without fractions. With a start at
    // 10:00:05.700, a file stamped 10:00:05 is still accepted, since the limit is 10:00:04.700.
    if (fi.lastModified() < inicio.addSecs(-1))
        throw Exception(QStringLiteral("O %1 dos boletos não foi gerado agora (\"%2\" é de %3).")
                            .arg(oque, caminho, fi.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
}

// " (name)" of the bank a return header names, by the registry; empty for a number it does not hold.
QString nomeBancoRetorno(const QString &codigo)
{
    const int numero = LeituraRetorno::Inteiro(codigo, -1);
    // Rows with a correspondent are passed over, so the name is the one of the bank that holds the
    // number itself. Zero and negative numbers match nothing, which covers the -1 passed as the
    // fallback for the conversion.
    for (const LinhaRegistroBanco &l : RegistroBancos())
        if (l.numero == numero && l.correspondente == 0 && numero > 0) return QStringLiteral(" (%1)").arg(QString::fromUtf8(l.nome));
    return {};
}

// Accepts a bare file name only: no slash of either kind, no \".\" or \"..\", no control character
// and not blank. The folder is given apart, so a name with a path in it would bypass
// DirArqRemessa.
bool nomeSimples(const QString &nome)
{
    return !nome.contains(u'/') && !nome.contains(u'\\') && nome != QLatin1String(".") &&
           nome != QLatin1String("..") && !temControle(nome) && !nome.trimmed().isEmpty();
}

}  // namespace

// The bank object is created with the component and gets a pointer back to it, so the methods
// below use m_banco without a null check.
RIDOzBoleto::RIDOzBoleto() : m_banco(std::make_unique<RIDOzBanco>(this)) {}

// The engine is detached first, while the component is still whole, so it does not keep a pointer
// to a component that is going away. The titles are cleared after that.
RIDOzBoleto::~RIDOzBoleto()
{
    setVIRaBoletoFC(nullptr);
    m_titulos.Clear();
}

// The link is changed through the engine in both directions: attaching hands it this component,
// and passing null asks the current engine to let go. This method does not assign m_boletoFC
// itself. Null with no engine attached does nothing.
void RIDOzBoleto::setVIRaBoletoFC(RIDOzBoletoFCClass *motor)
{
    if (motor) motor->setVIRaBoleto(this);
    else if (m_boletoFC) m_boletoFC->setVIRaBoleto(nullptr);
}

// Relogio, when set, takes the place of the system clock. MontarRemessa and LerRetorno take their
// time from here, so a fixed clock gives them a fixed date.
TDateTime RIDOzBoleto::Agora() const
{
    return Relogio ? Relogio() : TDateTime::now();
}

// The title belongs to the list and the caller only borrows the pointer. LerRetorno clears the
// list at its start, so a pointer kept across a read must not be used again.
RIDOzTitulo *RIDOzBoleto::CriarTituloNaLista()
{
    return m_titulos.Add(std::make_unique<RIDOzTitulo>(this));
}

// The list gives back a position, not the object, so the new entry is fetched again by that index.
// Ownership stays with the list.
RIDOzBoletoRetornoWS *RIDOzBoleto::CriarRetornoWebNaLista()
{
    const int i = m_retornosWeb.Add(std::make_unique<RIDOzBoletoRetornoWS>());
    return m_retornosWeb[i];
}

// ---------------------------------------------------------------------------------------------------
// Print and mail

QString RIDOzBoleto::GerarPDF(int indice)
{
    // The engine is optional and may be detached at any time, so every method that prints tests it
    // before use.
    if (!m_boletoFC) throw Exception(QStringLiteral("Nenhum componente \"VIRaBoletoFC\" associado"));
    ChecarDadosObrigatorios();
    // A negative index selects the engine's overload without an index. Zero is a valid index and
    // means the first title.
    return indice >= 0 ? m_boletoFC->GerarPDF(indice) : m_boletoFC->GerarPDF();
}

// Does the same checks as the overload that returns a path, but the engine writes to the caller's
// device. The device is passed by reference and stays the caller's.
void RIDOzBoleto::GerarPDF(int indice, QIODevice &destino)
{
    if (!m_boletoFC) throw Exception(QStringLiteral("Nenhum componente \"VIRaBoletoFC\" associado"));
    ChecarDadosObrigatorios();
    if (indice >= 0) m_boletoFC->GerarPDF(indice, &destino);
    else m_boletoFC->GerarPDF(&destino);
}

void RIDOzBoleto::Imprimir(int indice)
{
    if (!m_boletoFC) throw Exception(QStringLiteral("Nenhum componente \"VIRaBoletoFC\" associado"));
    if (m_banco->Numero() == 0) throw Exception(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    // The engine takes the single title to print from a field of its own, so the field is changed
    // for this call and restored on both ways out. Left changed, it would restrict later prints,
    // and EnviarEmail reads it too.
    const int anterior = m_boletoFC->IndiceImprimirIndividual;
    // A negative argument leaves the engine's current choice in force instead of resetting it.
    if (indice >= 0) m_boletoFC->IndiceImprimirIndividual = indice;
    try {
        m_boletoFC->Imprimir();
    } catch (...) {
        m_boletoFC->IndiceImprimirIndividual = anterior;
        throw;
    }
    m_boletoFC->IndiceImprimirIndividual = anterior;
}

void RIDOzBoleto::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &anexos,
                              const QString &sCC, bool enviaPDF, const QStringList *sMensagem)
{
    if (!MAIL) throw Exception(QStringLiteral("Componente VIRaMail não associado"));
    // Everything is checked before the mail service is touched: nothing half-built is sent.
    const QStringList para = dividirEnderecos(sPara);
    const QStringList copias = dividirEnderecos(sCC);
    if (para.isEmpty()) throw Exception(QStringLiteral("Informe o destinatário do e-mail."));
    // The raw texts are tested, not the split pieces: splitting trims the ends, so a line break at
    // the end of an address would no longer be seen there.
    for (const QString &e : {sPara, sCC})
        if (temControle(e)) throw Exception(QStringLiteral("Endereço de e-mail com caractere de controle: \"%1\"").arg(e.simplified()));
    if (temControle(sAssunto)) throw Exception(QStringLiteral("O assunto do e-mail tem quebra de linha ou caractere de controle."));
    // A folder or a missing path is refused here, before the boletos are generated, so a wrong
    // attachment costs no work and leaves the mail object untouched.
    for (const QString &a : anexos)
        if (!QFileInfo(a).isFile()) throw Exception(QStringLiteral("Anexo não encontrado: \"%1\"").arg(a));
    if (!m_boletoFC) throw Exception(QStringLiteral("Nenhum componente \"VIRaBoletoFC\" associado"));

    const int indice = m_boletoFC->IndiceImprimirIndividual;
    // Taken before the engine runs, because conferirArquivoGerado compares the file's time with
    // it.
    const QDateTime inicio = QDateTime::currentDateTime();
    QString arquivo;
    if (enviaPDF) {
        // GerarPDF runs the mandatory data check itself. The HTML branch calls the engine directly
        // and so has to run that check first.
        arquivo = GerarPDF(indice >= 0 ? indice : -1);
        conferirArquivoGerado(arquivo, inicio, QStringLiteral("PDF"));
    } else {
        ChecarDadosObrigatorios();
        arquivo = m_boletoFC->GerarHTML();
        conferirArquivoGerado(arquivo, inicio, QStringLiteral("HTML"));
    }

    // The mail object is shared with the rest of the program, so what an earlier message left in
    // it is cleared before this one is filled in.
    MAIL->Clear();
    for (const QString &e : para) MAIL->AddAddress(e);
    MAIL->setSubject(sAssunto);
    if (sMensagem) {
        // The HTML body is set only when the mail object is in HTML mode, while the plain
        // alternative is set in both modes. Without sMensagem neither is set here.
        if (MAIL->IsHTML()) MAIL->setBody(sMensagem->join(QStringLiteral("\r\n")));
        // Matches from \"<\" to the next \">\", so \"<b>Pague</b> hoje\" becomes \"Pague hoje\" in
        // the plain text. It is static so the pattern is compiled once and not for each message.
        static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
        MAIL->setAltBody(QString(sMensagem->join(QStringLiteral("\r\n"))).remove(marcas));
    }
    MAIL->ClearAttachments();
    MAIL->AddAttachment(arquivo, QFileInfo(arquivo).fileName(), true);
    for (const QString &e : copias) MAIL->AddCC(e);
    for (const QString &a : anexos) MAIL->AddAttachment(a, QFileInfo(a).fileName(), true);
    MAIL->Send();
}

// ---------------------------------------------------------------------------------------------------
// Standard messages

Currency RIDOzBoleto::CalcularPercentualValor(Currency valor, Decimal percentual)
{
    // The product is worked out in Decimal and turned into Currency only at the end, so no
    // rounding happens between the steps. A value of 200,00 at 2,5 percent gives 5,00.
    return (Decimal::fromCurrency(valor) * percentual / 100).toCurrency();
}

QString RIDOzBoleto::GerarMensagemPadraoAbatimento(const RIDOzTitulo &t) const
{
    // A default TDateTime stands for no date, so the deadline is mentioned only when the title has
    // a later one.
    if (t.DataAbatimento > TDateTime())
        return QStringLiteral("Conceder abatimento de %1 para pagamento ate %2").arg(moeda(t.ValorAbatimento), data(t.DataAbatimento));
    return QStringLiteral("Conceder abatimento de %1").arg(moeda(t.ValorAbatimento));
}

QString RIDOzBoleto::GerarMensagemPadraoDataLimitePagamento(const RIDOzTitulo &t) const
{
    // A limit on or before the due date leaves no days to count, so the text refuses payment after
    // the due date outright. Only a later limit gets a number of days.
    if (t.Vencimento() >= t.DataLimitePagto) return QStringLiteral("Não Receber após o Vencimento");
    return QStringLiteral("Não Receber após %1 dias").arg(DiasEntre(t.Vencimento(), t.DataLimitePagto));
}

QString RIDOzBoleto::GerarMensagemPadraoDesconto(RIDOzTipoDesconto tipo, const RIDOzTitulo &t, Currency valor,
                                                 TDateTime dataDesconto) const
{
    // For the three percentage types valor arrives as a rate and is turned into money before any
    // text is built: 10 on a title of 150,00 becomes 15,00. The other types already carry an
    // amount.
    if (tipo == tdPercentualAteDataInformada || tipo == tdPercentualSobreValorNominalDiaCorrido ||
        tipo == tdPercentualSobreValorNominalDiaUtil)
        valor = CalcularPercentualValor(t.ValorDocumento(), Decimal::fromCurrency(valor));
    const bool temData = dataDesconto > TDateTime();
    const QString ate = QStringLiteral("Conceder desconto de %1 para pagamento até %2").arg(moeda(valor), data(dataDesconto));
    const QString corrido = QStringLiteral("Conceder desconto de %1 por dia de antecipaçao corrido.").arg(moeda(valor));
    switch (tipo) {
    case tdNaoConcederDesconto:
        // The type for no discount still gives a text when a date or a positive amount comes with
        // it. The date wins, and without one the amount is worded per calendar day.
        if (temData) return ate;
        return valor > Currency() ? corrido : QString();
    case tdValorFixoAteDataInformada:
    case tdPercentualAteDataInformada:
        // These types mean a discount up to a date, so without a date there is nothing to announce
        // and the result is empty.
        return temData ? ate : QString();
    case tdValorAntecipacaoDiaCorrido:
    case tdPercentualSobreValorNominalDiaCorrido:
        return corrido;
    case tdValorAntecipacaoDiaUtil:
    case tdPercentualSobreValorNominalDiaUtil:
        return QStringLiteral("Conceder desconto de %1 por dia de antecipaçao útil.").arg(moeda(valor));
    case tdCancelamentoDesconto:
        return {};
    }
    // Reached only by a value outside the listed cases, such as a number cast to the type. It
    // gives no text.
    return {};
}

QString RIDOzBoleto::GerarMensagemPadraoJuros(const RIDOzTitulo &t) const
{
    QString valor;
    if (t.CodigoMoraJuros == cjTaxaMensal || t.CodigoMoraJuros == cjValorMensal || t.CodigoMora() == QLatin1String("2") ||
        t.CodigoMora() == QLatin1String("B"))
        valor = Decimal::fromCurrency(t.ValorMoraJuros).toShortString(u',') + QStringLiteral("% ao mês");
    else
        valor = moeda(t.ValorMoraJuros) + QStringLiteral(" por dia");
    QString periodo;
    // A start of interest equal to the due date is worded like no date at all. Any other date is
    // printed, even one before the due date.
    if (t.DataMoraJuros.isZero() || t.DataMoraJuros == t.Vencimento())
        periodo = QStringLiteral("após o vencimento");
    else
        periodo = QStringLiteral("a partir de ") + data(t.DataMoraJuros);
    return QStringLiteral("Cobrar juros de %1 de atraso para pagamento %2.").arg(valor, periodo);
}

QString RIDOzBoleto::GerarMensagemPadraoMulta(const RIDOzTitulo &t) const
{
    // PercentualMulta holds an amount when MultaValorFixo is set and a rate otherwise. With 2 on a
    // title of 150,00 the message shows 2,00 in the first case and 3,00 in the second.
    const Currency valor = t.MultaValorFixo ? Decimal(t.PercentualMulta).toCurrency()
                                            : CalcularPercentualValor(t.ValorDocumento(), t.PercentualMulta);
    // A fine date on or before the due date is worded as after the due date. The interest message
    // differs here, as it prints an earlier date.
    const QString periodo = (t.DataMulta.isZero() || t.DataMulta <= t.Vencimento())
                                ? QStringLiteral("após o vencimento")
                                : QStringLiteral("a partir de ") + data(t.DataMulta);
    return QStringLiteral("Cobrar multa de R$%1 para pagamento %2.").arg(valor.toStringBR(2, true), periodo);
}

QString RIDOzBoleto::GerarMensagemPadraoNegativacao(const RIDOzTitulo &t) const
{
    // Working days are printed from the configured count, with 1 as the least, so a count of 0
    // reads as the 1st working day. Calendar days come from the two dates instead.
    if (t.TipoDiasNegativacao() == diUteis)
        return QStringLiteral("Negativar no %1º dia útil após o vencimento").arg(std::max(t.DiasDeNegativacao(), 1));
    return QStringLiteral("Negativar em %1 dias corridos após o vencimento").arg(DiasEntre(t.Vencimento(), t.DataNegativacao()));
}

QString RIDOzBoleto::GerarMensagemPadraoProtesto(const RIDOzTitulo &t) const
{
    // Follows the same rule as the negativation message: the configured count, at least 1, for
    // working days and the distance between the dates for calendar days.
    if (t.TipoDiasProtesto() == diUteis)
        return QStringLiteral("Protestar no %1º dia útil após o vencimento").arg(std::max(t.DiasDeProtesto(), 1));
    return QStringLiteral("Protestar em %1 dias corridos após o vencimento").arg(DiasEntre(t.Vencimento(), t.DataProtesto()));
}

void RIDOzBoleto::AdicionarMensagensPadroes(const RIDOzTitulo &t, QStringList &linhas) const
{
    // Lines are appended in a fixed order after what the caller already has in the list. Each
    // message has its own condition, a date or an amount that is not zero, so a title without
    // extras adds nothing.
    if (!ImprimirMensagemPadrao) return;
    if (!t.DataProtesto().isZero()) linhas.append(GerarMensagemPadraoProtesto(t));
    if (!t.DataNegativacao().isZero()) linhas.append(GerarMensagemPadraoNegativacao(t));
    if (!t.ValorAbatimento.isZero()) linhas.append(GerarMensagemPadraoAbatimento(t));
    // The three discounts are independent, each with its own type, value and date, and may produce
    // three lines.
    if (!t.ValorDesconto.isZero()) linhas.append(GerarMensagemPadraoDesconto(t.TipoDesconto, t, t.ValorDesconto, t.DataDesconto));
    if (!t.ValorDesconto2.isZero()) linhas.append(GerarMensagemPadraoDesconto(t.TipoDesconto2, t, t.ValorDesconto2, t.DataDesconto2));
    if (!t.ValorDesconto3.isZero()) linhas.append(GerarMensagemPadraoDesconto(t.TipoDesconto3, t, t.ValorDesconto3, t.DataDesconto3));
    if (!t.ValorMoraJuros.isZero()) linhas.append(GerarMensagemPadraoJuros(t));
    if (!t.PercentualMulta.isZero()) linhas.append(GerarMensagemPadraoMulta(t));
    if (!t.DataLimitePagto.isZero()) linhas.append(GerarMensagemPadraoDataLimitePagamento(t));
}

// ---------------------------------------------------------------------------------------------------
// Mandatory data

void RIDOzBoleto::ChecarDadosObrigatorios() const
{
    // The order decides which problem is reported, because an exception from one check keeps the
    // later ones from running.
    EhObrigatorioNomeBeneficiario();
    EhObrigatorioConta();
    EhObrigatorioContaDV();
    EhObrigatorioAgencia();
    EhObrigatorioAgenciaDV();
}

// These five forward to the current bank object, which holds the rules. BancoClass is asked on
// each call, so a bank exchanged by LerRetorno is followed at once.
void RIDOzBoleto::EhObrigatorioAgencia() const { m_banco->BancoClass()->EhObrigatorioAgencia(); }
void RIDOzBoleto::EhObrigatorioAgenciaDV() const { m_banco->BancoClass()->EhObrigatorioAgenciaDV(); }
void RIDOzBoleto::EhObrigatorioConta() const { m_banco->BancoClass()->EhObrigatorioConta(); }
void RIDOzBoleto::EhObrigatorioContaDV() const { m_banco->BancoClass()->EhObrigatorioContaDV(); }
void RIDOzBoleto::EhObrigatorioNomeBeneficiario() const { m_banco->BancoClass()->EhObrigatorioNomeBeneficiario(); }

// ---------------------------------------------------------------------------------------------------
// Remittance

QByteArray RIDOzBoleto::MontarRemessa(int numeroRemessa)
{
    if (m_titulos.Count() == 0) throw Exception(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    const RIDOzBancoClass &banco = *m_banco->BancoClass();
    banco.ExigirDisponivel();
    // A bank that gives its own reason for refusing the layout has that reason reported. The
    // general message below is for a bank that writes no title records and gives no reason.
    if (!banco.EscreveDetalhes(LayoutRemessa) && !banco.RecusaLayoutRemessa(LayoutRemessa).isEmpty())
        throw Exception(banco.RecusaLayoutRemessa(LayoutRemessa));
    if (!banco.EscreveDetalhes(LayoutRemessa))
        throw Exception(QStringLiteral("O banco %1 não gera os registros dos títulos no layout CNAB %2: a remessa não foi gerada.")
                            .arg(banco.NomeNasMensagens(), LayoutRemessa == c240 ? QStringLiteral("240") : QStringLiteral("400")));

    // One time is taken for the whole remittance, so header, titles and trailer cannot fall on
    // different days when the run crosses midnight.
    ExecucaoRemessa execucao(Agora());
    execucao.NumeroRemessa = numeroRemessa;
    if (LayoutRemessa == c240) {
        // In CNAB 240 the bank returns its records and they are appended here. In CNAB 400 the
        // bank gets the same execution object and writes to it by itself, so nothing is appended
        // in that branch.
        execucao.Entradas().append(banco.GerarRegistroHeader240(numeroRemessa, execucao));
        for (int i = 0; i < m_titulos.Count(); ++i) {
            // IndiceTitulo tells the bank which title is being written. It goes back to -1 before
            // the trailer, which belongs to no title.
            execucao.IndiceTitulo = i;
            banco.ConferirContaBeneficiario(m_titulos[i]);
            execucao.Entradas().append(banco.GerarRegistroTransacao240(*m_titulos[i], execucao));
        }
        execucao.IndiceTitulo = -1;
        execucao.Entradas().append(banco.GerarRegistroTrailler240(execucao));
    } else {
        banco.GerarRegistroHeader400(numeroRemessa, execucao);
        for (int i = 0; i < m_titulos.Count(); ++i) {
            execucao.IndiceTitulo = i;
            banco.ConferirContaBeneficiario(m_titulos[i]);
            banco.GerarRegistroTransacao400(*m_titulos[i], execucao);
        }
        execucao.IndiceTitulo = -1;
        banco.GerarRegistroTrailler400(execucao);
    }

    QString texto = execucao.Entradas().join(QStringLiteral("\r\n"));
    texto = RemoveAcentosArqRemessa ? VIRaUtil::TiraAcentos(texto) : Cp1252::passThrough(texto);
    QByteArray bytes;
    // One entry may hold several lines, separated by CR LF or by LF alone, so the joined text is
    // split again and each line gets the same ending. Two entries, the first \"A\\nB\" and the
    // second \"C\", give three lines, and the last one ends in CR LF too.
    for (const QString &linha : texto.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
        bytes += Cp1252::encode(linha, '?') + "\r\n";
    return bytes;
}

QString RIDOzBoleto::nomeArquivoRemessa() const
{
    // Only a name that was given is tested. An empty NomeArqRemessa is valid and leaves the bank
    // to work one out.
    if (!NomeArqRemessa.isEmpty() && !nomeSimples(NomeArqRemessa))
        throw Exception(QStringLiteral("Nome de arquivo de remessa inválido: \"%1\". Informe só o nome do arquivo; "
                                       "a pasta vai em DirArqRemessa.").arg(NomeArqRemessa));
    return m_banco->CalcularNomeArquivoRemessa();
}

void RIDOzBoleto::guardarNomeRemessa(const QString &caminho)
{
    // Only the last part of the path is kept. With the folder in it, the next remittance would be
    // refused by nomeArquivoRemessa, which accepts a bare name.
    if (m_banco->BancoClass()->GuardaNomeArquivoRemessa()) NomeArqRemessa = QFileInfo(caminho).fileName();
}

QString RIDOzBoleto::GerarRemessaStream(int numeroRemessa, QIODevice &destino)
{
    // Inter names its file by the remittance number (the component's NumeroArquivo), never by a name given.
    const bool inter = m_banco->Numero() == 77;
    // Both fields are saved before the special case changes them, so the catch below can restore
    // them whatever the bank is. After a success NumeroArquivo keeps the remittance number for
    // bank 77.
    const QString nomeAntes = NomeArqRemessa;
    const int numeroAntes = NumeroArquivo;
    if (inter) {
        NomeArqRemessa.clear();
        NumeroArquivo = numeroRemessa;
    }
    QString nome;
    try {
        const QByteArray bytes = MontarRemessa(numeroRemessa);
        // The name is worked out before the first byte is written, so an invalid one stops the
        // call with the destination untouched. It is only returned to the caller; no file of that
        // name is opened here.
        nome = nomeArquivoRemessa();
        // a file given must hold every byte: one the disk cut short in its buffer is no remittance written
        auto *arquivo = qobject_cast<QFileDevice *>(&destino);
        // The cast gives null for a device that is not a file, such as a memory buffer. For those
        // the count returned by write is the whole test, and the disk test is left out.
        if (destino.write(bytes) != bytes.size() || (arquivo && !platform::TudoNoDisco(*arquivo))) {
            if (arquivo && !arquivo->fileName().isEmpty())
                throw Exception(QStringLiteral("Não foi possível gravar o arquivo de remessa \"%1\". Verifique se a pasta existe, se "
                                               "há permissão de gravação nela e espaço livre no disco.").arg(arquivo->fileName()));
            throw Exception(QStringLiteral("Não foi possível gravar a remessa: o destino não recebeu todos os bytes."));
        }
        // Stored only after the bytes are accepted, so a failed write does not leave its name
        // behind as the current one.
        guardarNomeRemessa(nome);
    } catch (...) {
        NomeArqRemessa = nomeAntes;
        NumeroArquivo = numeroAntes;
        throw;
    }
    return nome;
}

QString RIDOzBoleto::GerarRemessa(int numeroRemessa)
{
    // Tested here as well as in MontarRemessa, so an empty list or missing data fails before any
    // folder is created.
    if (m_titulos.Count() == 0) throw Exception(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    // An empty folder setting means the current directory. mkpath also succeeds for a folder that
    // is there already, and the second test refuses a path that is no folder.
    const QString pasta = DirArqRemessa.isEmpty() ? QStringLiteral(".") : DirArqRemessa;
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        throw Exception(QStringLiteral("Diretório inválido:\r\n") + pasta);

    const bool inter = m_banco->Numero() == 77;
    const QString nomeAntes = NomeArqRemessa;
    const int numeroAntes = NumeroArquivo;
    if (inter) {
        NomeArqRemessa.clear();
        NumeroArquivo = numeroRemessa;
    }
    try {
        // The whole file is built before any name is taken: a failure leaves nothing behind.
        const QByteArray bytes = MontarRemessa(numeroRemessa);
        // Decided once, before the loop. A given name is the caller's choice and is written even
        // over an existing file; a name of our own must be new.
        const bool nomeDado = !NomeArqRemessa.isEmpty();
        QString nome;
        for (int tentativa = 0;; ++tentativa) {
            // The name is worked out again on each turn, because another station may have taken
            // the last one between the calculation and the creation.
            nome = nomeArquivoRemessa();
            if (nomeDado) break;
            // A name of our own is taken by exclusive creation, so two stations never share one.
            QFile reserva(nome);
            // NewOnly makes the open fail when the file exists, so finding the name free and
            // taking it are one step. The empty file keeps the name reserved, and the handle
            // closes on leaving the loop, before the real write.
            if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
            // Trying again makes sense only when the name is now taken. If nothing exists under
            // it, the folder or the permission is at fault and another turn would fail too. The
            // count stops the loop at the 100th failed try.
            if (!QFileInfo::exists(nome) || tentativa >= 99) {
                // A link to a file that is gone holds the name, though nothing is seen under it.
                if (QFileInfo(nome).isSymLink())
                    throw Exception(QStringLiteral("Não foi possível criar o arquivo de remessa \"%1\": já existe com esse nome um "
                                                   "atalho para um arquivo que não existe mais. Apague o atalho ou informe o "
                                                   "nome do arquivo.").arg(nome));
                throw Exception(QStringLiteral("Não foi possível criar o arquivo de remessa \"%1\". Verifique se a pasta existe, se "
                                               "há permissão de gravação nela e espaço livre no disco.").arg(nome));
            }
        }
        // whole or not at all: a full disk must not leave half a remittance under its name
        if (!platform::GravarInteiro(nome, bytes)) {
            // Removes the empty file that reserved the name. A given name is left alone, as the
            // file under it may be an earlier one of the caller's.
            if (!nomeDado) QFile::remove(nome);
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo de remessa \"%1\". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(nome));
        }
        guardarNomeRemessa(nome);
        return nome;
    } catch (...) {
        // Puts back the name and number changed for bank 77, so a failed call can be repeated from
        // the same state.
        NomeArqRemessa = nomeAntes;
        NumeroArquivo = numeroAntes;
        throw;
    }
}

// ---------------------------------------------------------------------------------------------------
// Return file

LinhasRetorno RIDOzBoleto::decodificarRetorno(const QByteArray &bytesOriginais, QStringList &avisos) const
{
    // Return files come in the single-byte code page; UTF-8 when marked so or when every byte fits it.
    QByteArrayView bytes(bytesOriginais);
    bool utf8 = false, ascii = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        avisos.append(QStringLiteral("Arquivo com marca de UTF-8 no início: lido como UTF-8."));
        // The mark is three bytes long and must go, or it would shift every column of the first
        // line, from which layout and bank are read.
        bytes = bytes.sliced(3);
        utf8 = true;
        ascii = false;
    } else {
        const char *p = bytes.data();
        const qsizetype n = bytes.size();
        qsizetype i = 0;
        // Looks for a byte above 127 eight bytes at a time: the mask keeps the top bit of each
        // byte, so the result is zero only if all eight are below 128. The copy into w avoids
        // reading an integer from an unaligned address.
        for (; i + 8 <= n && ascii; i += 8) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            ascii = (w & 0x8080808080808080ULL) == 0;
        }
        // Tests the 0 to 7 bytes left over after the last whole group. For a file of 403 bytes
        // these are the last three.
        for (; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
        if (!ascii) {
            QStringDecoder d(QStringDecoder::Utf8);
            (void)d.decode(bytes);
            utf8 = !d.hasError();
        }
    }
    // Lines end in CR LF or LF (CR alone when the file has no LF at all); each is decoded alone.
    // An empty stream may have no buffer at all: there is nothing to search.
    if (bytes.isEmpty()) return {};
    std::vector<std::pair<qsizetype, qsizetype>> faixas;
    // A guess at the number of lines from the narrower record width, to save reallocations. 24000
    // bytes reserve 101 ranges, and more lines than that still fit.
    faixas.reserve(static_cast<size_t>(bytes.size() / 240 + 1));
    // One ending is chosen for the whole file: LF if there is one anywhere, else CR. In a file
    // with LF, a CR on its own stays inside its line.
    const char fim = std::memchr(bytes.data(), '\n', static_cast<size_t>(bytes.size())) ? '\n' : '\r';
    const char *const inicio = bytes.data();
    const char *p = inicio;
    const char *const final = p + bytes.size();
    // Each turn stores where a line starts and how long it is, without copying text. A last line
    // with no ending runs to the end of the data, and a file that does end in LF gets no extra
    // empty line.
    while (p < final) {
        const char *q = static_cast<const char *>(std::memchr(p, fim, static_cast<size_t>(final - p)));
        const char *e = q ? q : final;
        // The CR before an LF is left out of the line, so \"abc\\r\\n\" is stored with length 3.
        // The test on e > p keeps an empty line from looking at the byte before it.
        const char *corte = (fim == '\n' && e > p && e[-1] == '\r') ? e - 1 : e;
        faixas.emplace_back(p - inicio, corte - p);
        p = q ? q + 1 : final;
    }
    LinhasRetorno linhas;
    if (ascii) {
        // The bytes themselves when they are the whole buffer (shared, not copied).
        linhas = LinhasRetorno(bytes.size() == bytesOriginais.size() ? bytesOriginais : bytes.toByteArray(), std::move(faixas));
    } else {
        QStringList texto;
        texto.reserve(static_cast<qsizetype>(faixas.size()));
        // The ranges count from the start of bytes after the mark was cut off, so they are applied
        // to that view and not to the original array.
        for (const auto &[de, n] : faixas) {
            const QByteArrayView l = bytes.sliced(de, n);
            texto.append(utf8 ? QString::fromUtf8(l) : Cp1252::decode(l.toByteArray()));
        }
        linhas = LinhasRetorno(std::move(texto));
    }
    linhas.SemBrancosNoFim();
    return linhas;
}

void RIDOzBoleto::LerRetorno(QIODevice *origem)
{
    // Earlier titles and notices go before anything is read, so after a failed read the list is
    // empty and does not show the previous file.
    m_titulos.Clear();
    m_avisos.clear();
    QByteArray bytes;
    QString nome;
    // Read under the bound, a larger file refused before its lines are decoded.
    const auto limitado = [&](QIODevice &d) {
        return platform::LerLimitado(d, LimiteRetorno, [&](qint64 tamanho) {
            return Exception(QStringLiteral("O Arquivo de Retorno:\r\n%1\r\ntem %2 bytes, acima do limite de %3 bytes de "
                                            "um arquivo de retorno.")
                                 .arg(nome)
                                 .arg(tamanho)
                                 .arg(LimiteRetorno));
        });
    };
    if (origem) {
        // The device is read from its beginning wherever the caller left it, so one just written
        // to can be passed as it is.
        origem->seek(0);
        // A buffer's bytes are shared as they stand (a copy of a large file costs its pages again).
        const auto *buffer = qobject_cast<const QBuffer *>(origem);
        // The short way needs a readable buffer within the limit. A larger one goes through the
        // limited read, which raises the message about the size.
        bytes = buffer && buffer->isReadable() && buffer->size() <= LimiteRetorno ? buffer->data() : limitado(*origem);
    } else {
        if (NomeArqRetorno.isEmpty()) throw Exception(QStringLiteral("NomeArqRetorno deve ser informado."));
        nome = NomeArqRetorno;
        // The name is tried as given first, which serves full paths, and then inside
        // DirArqRetorno. The error shows the second path, the last one tried.
        if (!QFileInfo(nome).isFile()) nome = QDir(DirArqRetorno).filePath(NomeArqRetorno);
        QFile f(nome);
        if (!QFileInfo(nome).isFile() || !f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Arquivo não encontrado:\r\n") + nome);
        bytes = limitado(f);
    }
    QStringList avisos;
    LinhasRetorno linhas = decodificarRetorno(bytes, avisos);
    if (linhas.isEmpty())
        throw Exception(QStringLiteral("O Arquivo de Retorno:\r\n") + nome + QStringLiteral("\r\nestá vazio.\r\n Não há dados para processar"));

    // The layout by the first line; trailing blanks past the width and lines cut short are mended.
    const QString primeira = linhas[0];
    // The trimmed copy is for measuring, so blanks added past the record width do not hide the
    // layout. The untrimmed line still counts for the 143 characters needed below.
    QString aparada = primeira;
    while (aparada.endsWith(u' ')) aparada.chop(1);
    RIDOzLayoutRemessa layout;
    int largura;
    QString codigoBanco;
    // CNAB 400 is known by the text its header opens with, so a header cut short is accepted as
    // well. A line of exactly 400 characters without that text is refused by name instead of being
    // tried as the other layout.
    if (aparada.startsWith(QLatin1String("02RETORNO")) && aparada.size() <= 400) {
        layout = c400;
        largura = 400;
    } else if (primeira.size() == 400) {
        throw Exception(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400"));
    } else if (aparada.size() <= 240 && primeira.size() >= 143) {
        // Named by line and position: a header cut short (a field not padded) shifts the code.
        if (primeira.mid(142, 1) != QLatin1String("2"))
            throw Exception(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240: a linha 1 "
                                                  "(cabeçalho do arquivo) traz \"%1\" na posição 143, onde um retorno traz \"2\"")
                                       .arg(primeira.mid(142, 1)));
        layout = c240;
        largura = 240;
    } else {
        throw Exception(nome + QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
    }
    linhas.Ajustar(largura, avisos);
    // The bank number is in columns 1 to 3 of a CNAB 240 header and in columns 77 to 79 of a CNAB
    // 400 one, hence index 76.
    codigoBanco = layout == c240 ? linhas[0].mid(0, 3) : linhas[0].mid(76, 3);

    // The bank of the file: the configured one or its correspondent; with LeCedenteRetorno the file's.
    RIDOzBanco &facade = *m_banco;
    const auto tres = [](int n) { return QString::number(n).rightJustified(3, u'0'); };
    std::unique_ptr<RIDOzBancoClass> bancoAnterior;
    int tipoAnterior = facade.TipoCobranca();
    if (!facade.BancoClass()->NumerosRetorno().contains(LeituraRetorno::Inteiro(codigoBanco, -1))) {
        // Both switches are needed before the file may change the bank. With either one off, a
        // file of another bank is refused and the configured bank stays.
        if (!LeCedenteRetorno || !TrocaBancoPeloRetorno)
            throw Exception(QStringLiteral("Arquivo de retorno de banco diferente do Cedente: o cabeçalho é do banco %1%2, "
                                           "o configurado é o %3 (%4)")
                                .arg(codigoBanco, nomeBancoRetorno(codigoBanco), tres(facade.Numero()), facade.Nome()));
        // The header names no carteira: a number shared by two members gives the bank's own one.
        int tipo = -1;
        try {
            // The \"0\" matters for banks 637 and 643, whose type depends on the carteira: it
            // parses as a number and takes the second choice of each. An empty text would raise a
            // conversion error there.
            tipo = GetTipoCobranca(LeituraRetorno::Inteiro(codigoBanco, -1), QStringLiteral("0"));
        } catch (const Exception &) {
            throw Exception(QStringLiteral("O arquivo de retorno é do banco %1, que esta versão não suporta: nenhum título foi lido.")
                                .arg(codigoBanco));
        }
        std::unique_ptr<RIDOzBancoClass> doArquivo = facade.CriarBanco(tipo);
        try {
            doArquivo->ExigirDisponivel();
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("O arquivo de retorno é do banco %1, que esta versão não suporta: %2").arg(codigoBanco, e.Message()));
        }
        // The replaced bank object is held in bancoAnterior until the end of the read, so the
        // catch can put the same object back. After a success it is released when the method
        // returns.
        bancoAnterior = facade.TrocarBanco(std::move(doArquivo), tipo);
        avisos.append(QStringLiteral("Banco do arquivo (%1) tomado no lugar do configurado").arg(codigoBanco));
    }
    const RIDOzLayoutRemessa layoutAnterior = LayoutRemessa;
    // Set before the reader runs and kept after a success, so the component stays in the layout of
    // the file. A failure brings the earlier value back.
    LayoutRemessa = layout;
    // The lines are moved into the reading object, so from here on they are reached through
    // leitura.Linhas() and the local list must not be used.
    LeituraRetorno leitura(*this, std::move(linhas), Agora());
    leitura.Layout = layout;
    leitura.Largura = largura;
    leitura.Avisos = avisos;
    try {
        const RIDOzBancoClass &banco = *facade.BancoClass();
        banco.ExigirDisponivel();
        leitura.BancosAceitos = banco.NumerosRetornoLeitura();
        leitura.TamanhoNossoNumero = banco.Perfil().TamanhoMaximoNossoNum;
        if (layout == c240)
            banco.LerRetorno240(leitura);
        else
            banco.LerRetorno400(leitura);
        // From here the errors name their own line or none. With the counter at zero the catch
        // does not put the reader's last line in front of them.
        leitura.LinhaAtual = 0;
        // The readers take the last line as the trailer and never read it: in a file cut short (a
        // download or a copy that ended early) that line is a title's, and it and every title past the
        // cut would be missing from a read told as whole. Looked at after the bank's reader, which names
        // a file of another bank, account or layout first.
        if (const LinhasRetorno &lidas = leitura.Linhas(); lidas.size() > 1) {
            const QString ultima = lidas[lidas.size() - 1];
            // The trailer is marked by a 9 in the first column in CNAB 400 and in column 8 in CNAB
            // 240, which is index 7.
            const bool trailer = layout == c400 ? ultima.startsWith(u'9') : ultima.mid(7, 1) == QLatin1String("9");
            if (!trailer)
                throw Exception(QStringLiteral("O Arquivo de Retorno:\r\n%1\r\nestá incompleto: a última linha (%2) não é o "
                                               "registro final (trailer) do arquivo. Nenhum título foi lido; obtenha do banco "
                                               "o arquivo inteiro.")
                                    .arg(nome)
                                    .arg(lidas.size()));
        }
        // Every record of a CNAB 240 file opens with its bank's code: a line of another bank among them
        // (files joined, or one edited) would be read as this bank's title and settle the slip of its
        // number here. Looked at after the bank's reader too, which names a file of another bank first.
        if (const LinhasRetorno &lidas = leitura.Linhas(); layout == c240)
            if (const qsizetype outra = lidas.OutroInicioQueOCabecalho(3); outra > 0)
                throw Exception(QStringLiteral("O Arquivo de Retorno:\r\n%1\r\ntraz na linha %2 um registro do banco %3, e o "
                                               "cabeçalho é do banco %4: cada registro de um retorno CNAB240 é do banco do "
                                               "cabeçalho. Nenhum título foi lido; obtenha do banco o arquivo original.")
                                    .arg(nome)
                                    .arg(outra + 1)
                                    .arg(lidas[outra].left(3), codigoBanco));
        // Every title of a CNAB 400 file is of the beneficiary the file is of: a title of another CPF or
        // CNPJ among them would settle the slip of its number here.
        if (const LinhasRetorno &lidas = leitura.Linhas(); layout == c400) {
            qsizetype primeira = -1;
            // The call also fills primeira with the line the other one is compared to, so the
            // message can show both numbers. They are the 14 characters from column 4 of each
            // line.
            if (const qsizetype outra = lidas.OutraInscricaoNosTitulos(&primeira); outra > 0)
                throw Exception(QStringLiteral("O Arquivo de Retorno:\r\n%1\r\ntraz na linha %2 um título do beneficiário de "
                                               "CPF/CNPJ %3, e na linha %4 o de %5: todos os títulos de um retorno são do "
                                               "mesmo beneficiário. Nenhum título foi lido; obtenha do banco o arquivo original.")
                                    .arg(nome)
                                    .arg(outra + 1)
                                    .arg(lidas[outra].mid(3, 14))
                                    .arg(primeira + 1)
                                    .arg(lidas[primeira].mid(3, 14)));
        }
        // The file's beneficiary replaces the configured one only when asked, and is reported.
        if (LeCedenteRetorno && leitura.Cedente.lido) {
            // The changes are made on a copy and assigned in one step at the end, so an exception
            // from a setter cannot leave the beneficiary half from the file and half from the
            // configuration.
            RIDOzCedente novo = m_cedente;
            const CedenteArquivo &ca = leitura.Cedente;
            novo.setTipoInscricao(ca.TipoInscricao);
            try {
                novo.setCNPJCPF(ca.CNPJCPF);
            } catch (const Exception &) {
                // An invalid number does not stop the read: the configured one stays in the copy
                // and a notice tells the user.
                leitura.Avisar(0, QStringLiteral("CNPJ/CPF do arquivo inválido (\"%1\"): mantido o do cedente").arg(ca.CNPJCPF));
            }
            novo.Nome = ca.Nome;
            if (layout == c240) {
                novo.Convenio = ca.Convenio;
                novo.setAgencia(ca.Agencia);
                novo.AgenciaDigito = ca.AgenciaDigito;
                if (!ca.CodigoCedente.isEmpty()) novo.CodigoCedente = ca.CodigoCedente;
                // When a CNAB 240 file gives a beneficiary code, the configured account is kept,
                // unless ContaComCodigo says the file gives both. Without a code the account is
                // taken from the file.
                if (ca.CodigoCedente.isEmpty() || ca.ContaComCodigo) { novo.setConta(ca.Conta); novo.ContaDigito = ca.ContaDigito; }
            } else {
                novo.CodigoCedente = ca.CodigoCedente;
                novo.setAgencia(ca.Agencia);
                novo.AgenciaDigito = ca.AgenciaDigito;
                novo.setConta(ca.Conta);
                novo.ContaDigito = ca.ContaDigito;
            }
            m_cedente = novo;
            leitura.Avisar(0, QStringLiteral("Cedente tomado do arquivo: %1, CNPJ/CPF %2, agência %3, conta %4%5 — confira.")
                                  .arg(novo.Nome, novo.CNPJCPF(), novo.Agencia(), novo.Conta(),
                                       novo.CodigoCedente.isEmpty() ? QString() : QStringLiteral(", código ") + novo.CodigoCedente));
        }
    } catch (const Exception &e) {
        // Undoes what this call changed in the titles, the layout and the bank before the error
        // goes on, so a refused file does not leave the component set to that file's bank.
        m_titulos.Clear();
        LayoutRemessa = layoutAnterior;
        if (bancoAnterior) facade.TrocarBanco(std::move(bancoAnterior), tipoAnterior);
        // The reader's current line is put in front of the message when there is one. Otherwise
        // the same exception is passed on unchanged.
        if (leitura.LinhaAtual > 0)
            throw Exception(QStringLiteral("Linha %1: %2").arg(leitura.LinhaAtual).arg(e.Message()));
        throw;
    }
    // Results reach the component only from here on, after the reader and the checks have passed,
    // so a refused file does not change these fields.
    m_cedenteArquivo = leitura.Cedente;
    DataArquivo = leitura.DataArquivo;
    NumeroArquivo = leitura.NumeroArquivo;
    // CNAB 400 overwrites the credit date even with an empty one. CNAB 240 replaces it only when
    // the file brought a date, and otherwise the earlier value stays.
    if (layout == c400 || !leitura.DataCreditoLanc.isZero()) DataCreditoLanc = leitura.DataCreditoLanc;
    m_avisos = leitura.Avisos;
    m_titulos.Assumir(leitura.EntregarTitulos());
    // Raised after the titles and notices are handed over, so a caller that catches it still finds
    // in the list what was read. Errors caught above leave the list empty.
    if (!leitura.FalhaTitulos.isEmpty()) throw Exception(leitura.FalhaTitulos);
}

// ---------------------------------------------------------------------------------------------------

std::vector<RIDOzOcorrenciaRemessa> RIDOzBoleto::GetOcorrenciasRemessa() const
{
    std::vector<RIDOzOcorrenciaRemessa> r(77);
    // The position in the vector is the numeric value of the occurrence, so a caller can use that
    // value as the index.
    for (int i = 0; i < kTotalDescricoesComandoRemessa; ++i) {
        r[static_cast<size_t>(i)].Tipo = static_cast<RIDOzTipoOcorrencia>(i);
        r[static_cast<size_t>(i)].Descricao = DescricaoComandoRemessa(static_cast<RIDOzTipoOcorrencia>(i));
    }
    return r;
}

// Maps a bank number to the component's own type and throws for a number it does not know. The
// carteira is looked at only for banks 637 and 643, so other banks may pass any text there.
RIDOzTipoCobranca RIDOzBoleto::GetTipoCobranca(int numeroBanco, const QString &carteira)
{
    // Kept as a lambda so the text is converted only in the two cases that need it. Blanks around
    // the number and leading zeros do no harm: \"009\" gives 9.
    const auto carteiraInteira = [&]() {
        bool ok = false;
        const int n = carteira.trimmed().toInt(&ok);
        if (!ok) throw EConvertError(QStringLiteral("\"%1\" não é uma carteira numérica").arg(carteira));
        return n;
    };
    switch (numeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 3: return cobBancoDaAmazonia;
    case 4: return cobBancoDoNordeste;
    // Three numbers lead to the same type, so a file or setup under any of them uses the same bank
    // class.
    case 8: case 33: case 353: return cobSantander;
    case 21: return cobBanestes;
    case 25: return cobBancoAlfa;
    case 41: return cobBanrisul;
    case 47: return cobBanese;
    case 70: return cobBRB;
    case 77: return cobBancoInter;
    case 84: return cobUniprimeNortePR;
    case 85: return cobBancoCECRED;
    case 91: return cobUnicredRS;
    case 97: return cobCrediSIS;
    case 99: return cobUniprime;
    case 104: return cobCaixaEconomica;
    case 133: return cobBancoCresol;
    case 136: return cobUnicredES;
    case 174: return cobBancoPefisa;
    case 208: return cobBTGPactual;
    case 212: return cobBancoOriginal;
    case 218: return cobBS2;
    case 224: return cobBancoFibra;
    case 237: return cobBradesco;
    case 246: return cobBancoABCBrasil;
    case 274: return cobMoneyPlus;
    case 336: return cobBancoC6;
    case 341: return cobItau;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobBancoSafra;
    case 604: return cobBancoIndustrialBrasil;
    case 633: return cobBancoRendimento;
    // Carteira 109 selects one correspondent and every other number the second, so the \"0\"
    // passed by LerRetorno ends in the second.
    case 637: return carteiraInteira() == 109 ? cobBancoSofisaItau : cobBancoSofisaSantander;
    case 643: return carteiraInteira() == 9 ? cobBancoPineBradesco : cobBancoPine;
    case 655: return cobBancoVotorantim;
    case 707: return cobDaycoval;
    case 745: return cobCitiBank;
    case 748: return cobSicred;
    case 756: return cobBancoob;
    default:
        throw Exception(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: %1").arg(numeroBanco));
    }
}
