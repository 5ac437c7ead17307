/*
 * Turns register figures into an ordered list of printer writes and sends such a list as one print
 * job. InicioComprovante starts each voucher, the builders append lines through LinhaComprovante
 * and its helpers, and a cut command comes at or near the end. The opening and both closings share
 * cabecalho and fim, while the movement voucher lays out its own frame. Nothing reaches a printer
 * before ImprimirComprovante, which doesn't look at the printer kind: the caller gets that from
 * ImpressoraCaixa::De and the message for the cashier from SemImpressao.
 */
#include "cash/comprovantes.h"

#include "shell/charprinter.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_texto.h"

namespace UFuncoesCaixa {

namespace {
// Columns of a line: a 20-character label plus a 28-character value in RotuloValor.
constexpr int kLargura = 48;
const QByteArray kCorteParcial("\x1B\x6D", 2);
const QByteArray kCorteTotal("\x1B\x77", 2);

QString dataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QByteArray centro(const QString& t) { return LinhaComprovante(funcoes::TextoAoCentro(t, kLargura)); }
QByteArray esquerda(const QString& t) { return LinhaComprovante(funcoes::TextoAEsquerda(t, kLargura)); }
QByteArray tracos(int n) { return LinhaComprovante(funcoes::Replicate(QStringLiteral("-"), n)); }
QByteArray vazia() { return LinhaComprovante(QString()); }
// Fills the 48 columns exactly: 6 + 10 for the date, 18 spaces, then 6 + 8 for the time. A change
// to either format has to be made up in the spaces.
QByteArray cabecalhoData(const QDateTime& agora)
{
    return LinhaComprovante(QStringLiteral("Data: ") + dataCurta(agora.date()) + QStringLiteral("                  Hora: ") +
                            hora(agora.time()));
}
// A count of zero or less adds nothing.
void alimenta(Escritas& e, int n)
{
    for (int i = 0; i < n; ++i) e.push_back(vazia());
}
// The head of the opening and closing vouchers: company, title, date and time, number and date.
Escritas cabecalho(const ConfigComprovante& cfg, const EmpresaComprovante& empresa, const QString& titulo,
                   const QDateTime& agora, int numero, const QDate& data)
{
    // The reset has to be the first write, since sent later it would undo the print mode chosen
    // with it.
    Escritas e = InicioComprovante(cfg);
    e.push_back(centro(empresa.nomeFantasia));
    e.push_back(vazia());
    e.push_back(centro(titulo));
    e.push_back(cabecalhoData(agora));
    e.push_back(tracos(kLargura));
    e.push_back(RotuloValor(QStringLiteral("Numero.............:"), QString::number(numero)));
    e.push_back(RotuloValor(QStringLiteral("Data...............:"), dataCurta(data)));
    return e;
}
// The end: 48 dashes, the cut, the feed.
void fim(Escritas& e, const ConfigComprovante& cfg, const QByteArray& corte)
{
    // The cut goes before the feed, so the linhasPular empty lines come out after the voucher is
    // separated.
    e.push_back(tracos(kLargura));
    e.push_back(corte);
    alimenta(e, cfg.linhasPular);
}
// A label-and-value line of a register column.
auto rotuloColuna(const TotaisCaixa& l)
{
    // The returned lambda keeps a reference to the row, so it must not outlive it; the builders
    // use it only within their own call. Labels are decoded as UTF-8 because some carry accents
    // ("Cartão crédito"), while column names are plain ASCII.
    return [&l](const char* rotulo, const char* coluna) {
        return RotuloValor(QString::fromUtf8(rotulo), FormataValor(l[QString::fromLatin1(coluna)]));
    };
}
// The signature block of the opening and the closing.
void assinatura(Escritas& e, const QString& usuario)
{
    e.push_back(vazia());
    e.push_back(LinhaComprovante(funcoes::Replicate(QStringLiteral("_"), 31)));
    e.push_back(centro(usuario));
    alimenta(e, 2);
}
}  // namespace

EmpresaComprovante EmpresaComprovante::Ler(QSqlDatabase db)
{
    // The values are matched to the struct by position: trade name, street, number, telephone. All
    // four are QString, so a swapped pair would still compile.
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    return {p.Texto(QStringLiteral("emitente_nomefantasia")), p.Texto(QStringLiteral("emitente_logradouro")),
            p.Texto(QStringLiteral("emitente_numero")), p.Texto(QStringLiteral("emitente_telefone"))};
}

// The line ending is added here, so callers pass text without one, and each call yields one
// complete line.
QByteArray LinhaComprovante(const QString& texto) { return TCharPrinter::FormaBytes(texto + QStringLiteral("\r\n")); }

// The label must be exactly 20 characters, which is not checked: the value is right-aligned in the
// other 28, so a shorter label shifts the amount left and a longer one overruns the 48 columns.
QByteArray RotuloValor(const QString& rotulo20, const QString& valor)
{
    return LinhaComprovante(rotulo20 + funcoes::TextoADireita(valor, 28));
}

QString FormataValor(Currency v) { return v.toStringBR(2, true); }

Escritas InicioComprovante(const ConfigComprovante& cfg)
{
    Escritas e{QByteArray("\x1B\x40", 2)};
    // Only the two leading digits count, so "02 - Compacta" matches as "02". Other settings, "01"
    // and an empty one included, add no mode write and leave the printer as the reset set it.
    const QString modo = cfg.porta.left(2);
    if (modo == QLatin1String("02")) e.push_back(QByteArray("\x1B\x21\x01", 3));
    else if (modo == QLatin1String("03")) e.push_back(QByteArray("\x1B\x21\x09", 3));
    return e;
}

Escritas ComprovanteAbertura(const ConfigComprovante& cfg, const EmpresaComprovante& empresa, const QDateTime& agora,
                             int numero, const QDate& data, Currency aberturaTotal, const QString& usuario)
{
    Escritas e = cabecalho(cfg, empresa, QStringLiteral("ABERTURA"), agora, numero, data);
    e.push_back(RotuloValor(QStringLiteral("Abertura...........:"), FormataValor(aberturaTotal)));
    assinatura(e, usuario);
    fim(e, cfg, kCorteParcial);
    return e;
}

// Prints the total as given and does not add up the amounts, so the caller must keep v.total in
// step with v.valores.
Escritas ComprovanteMovimento(const ConfigComprovante& cfg, const EmpresaComprovante& empresa,
                              const TextosMovimento& textos, const QDateTime& agora, const ValoresMovimento& v)
{
    // Paired by index with ValoresMovimento::valores; both must keep the same order and length.
    static const QString rotulos[6] = {QStringLiteral("Dinheiro...: "), QStringLiteral("Cheque Bom.: "),
                                       QStringLiteral("Cheque Pre.: "), QStringLiteral("Cartao.....: "),
                                       QStringLiteral("PIX........: "), QStringLiteral("Outros.....: ")};
    Escritas e = InicioComprovante(cfg);
    e.push_back(tracos(46));
    e.push_back(centro(empresa.nomeFantasia));
    e.push_back(centro(empresa.logradouro + QStringLiteral(",") + empresa.numero));
    e.push_back(centro(empresa.telefone));
    e.push_back(tracos(46));
    e.push_back(centro(textos.titulo));
    e.push_back(esquerda(QStringLiteral("Data: ") + dataCurta(agora.date()) + QStringLiteral(" Hora: ") + hora(agora.time())));
    e.push_back(vazia());
    // Only amounts above zero get a line: with 50.00 in cash and 20.00 in PIX, just those two are
    // listed. The total below is printed even when it is zero.
    for (int i = 0; i < 6; ++i)
        if (v.valores[i] > Currency()) e.push_back(esquerda(rotulos[i] + FormataValor(v.valores[i])));
    e.push_back(esquerda(QStringLiteral("Total......: ") + FormataValor(v.total)));
    e.push_back(vazia());
    e.push_back(esquerda(QStringLiteral("HISTORICO: ")));
    e.push_back(esquerda(v.historico));
    e.push_back(vazia());
    e.push_back(esquerda(QStringLiteral("Feito por: ") + v.usuario));
    e.push_back(vazia());
    // The account needs both a code and a name; if either is blank, the caption is left out too.
    if (!v.codigoConta.trimmed().isEmpty() && !v.nomeConta.trimmed().isEmpty()) {
        e.push_back(esquerda(textos.rotuloConta));
        e.push_back(esquerda(v.codigoConta + QStringLiteral(" - ") + v.nomeConta));
    }
    e.push_back(tracos(kLargura));
    // Here the feed comes before the cut and is fixed at eight lines, so the last text clears the
    // cutter; fim works the other way round, with the configured count after the cut.
    alimenta(e, 8);
    e.push_back(kCorteParcial);
    return e;
}

namespace {
// The caption of the "others" kind as a 20-character label: dots up to 19 and a colon. A longer
// caption is cut so the amount keeps its columns.
QString rotuloOutros(const QString& legenda)
{
    // Trimmed first, so stray spaces don't use up label columns, and a blank caption falls back to
    // the fixed label. "Vale" becomes 4 letters, 15 dots and a colon: the 20 characters
    // RotuloValor relies on.
    const QString l = legenda.trimmed();
    if (l.isEmpty()) return QStringLiteral("Outros.............:");
    return l.left(19).leftJustified(19, u'.') + u':';
}
}  // namespace

// The figures come straight from the register row and nothing is computed here, so the totals must
// already be in it.
Escritas ComprovanteFechamento(const ConfigComprovante& cfg, const EmpresaComprovante& empresa, const QDateTime& agora,
                               int numero, const QDate& data, const TotaisCaixa& l, const QString& legendaOutros,
                               const QString& usuario)
{
    const auto r = rotuloColuna(l);
    Escritas e = cabecalho(cfg, empresa, QStringLiteral("FECHAMENTO"), agora, numero, data);
    e.push_back(r("Abertura...........:", "abertura_total"));
    e.push_back(r("Suprimento.........:", "suprim_total"));
    e.push_back(r("Sangria............:", "sangria_total"));
    e.push_back(r("Devolucao..........:", "total_devolucao"));
    e.push_back(r("Recebimento........:", "receb_total"));
    e.push_back(r("Venda A Prazo......:", "total_venda_prazo"));
    e.push_back(r("Venda A Vista......:", "venda_total"));
    e.push_back(r("Cartao.............:", "cartao"));
    e.push_back(r("Dinheiro...........:", "dinheiro"));
    // The PIX amount is held in the column named ticket.
    e.push_back(r("PIX................:", "ticket"));
    // Written out without r, which takes literal labels, because this caption is built at run
    // time.
    e.push_back(RotuloValor(rotuloOutros(legendaOutros), FormataValor(l[QStringLiteral("outros")])));
    e.push_back(r("Total de Vendas....:", "total_venda_prazo_vista"));
    e.push_back(r("Desconto...........:", "desconto"));
    e.push_back(r("Juros..............:", "juros"));
    e.push_back(r("Total movimentacao.:", "total_movimentacao"));
    e.push_back(r("Fechamento.........:", "fechamento"));
    e.push_back(vazia());
    e.push_back(r("Desconto...........:", "desconto"));
    e.push_back(vazia());
    e.push_back(r("Cartão crédito.....:", "total_cartao_credito"));
    e.push_back(r("Cartão débito......:", "total_cartao_debito"));
    assinatura(e, usuario);
    fim(e, cfg, kCorteParcial);
    return e;
}

// The short closing: fewer totals, two empty lines in place of the signature block, and a full cut
// instead of a partial one. The discount is the caller's figure, not the row's column.
Escritas ComprovanteFechamentoSimples(const ConfigComprovante& cfg, const EmpresaComprovante& empresa,
                                      const QDateTime& agora, int numero, const QDate& data, const TotaisCaixa& l,
                                      Currency desconto)
{
    const auto r = rotuloColuna(l);
    Escritas e = cabecalho(cfg, empresa, QStringLiteral("FECHAMENTO"), agora, numero, data);
    e.push_back(r("Abertura...........:", "abertura_total"));
    e.push_back(r("Suprimento.........:", "suprim_total"));
    e.push_back(r("Sangria............:", "sangria_total"));
    e.push_back(r("Recebimento........:", "receb_total"));
    e.push_back(r("Venda A Vista......:", "venda_total"));
    e.push_back(r("Fechamento.........:", "fechamento"));
    e.push_back(vazia());
    e.push_back(RotuloValor(QStringLiteral("Desconto...........:"), FormataValor(desconto)));
    alimenta(e, 2);
    fim(e, cfg, kCorteTotal);
    return e;
}

// Only the "04" prefix makes the printer generic, so the wording after the number may change
// freely. The name is trimmed so that a setting of mere spaces counts as none chosen in
// SemImpressao.
ImpressoraCaixa ImpressoraCaixa::De(const LinhaParametros& p)
{
    ImpressoraCaixa i;
    i.generica = p.Texto(QStringLiteral("impressora")).startsWith(QLatin1String("04"));
    i.cfg = {p.Texto(QStringLiteral("porta")), p.Inteiro(QStringLiteral("numero_linhas_pular"))};
    i.setaImpressora = p.Logico(QStringLiteral("seta_impressora_padrao"));
    i.outraImpressora = p.Texto(QStringLiteral("outra_impressora"));
    i.nome = p.Texto(QStringLiteral("impressora")).trimmed();
    return i;
}

QString ImpressoraCaixa::SemImpressao(const QString& oQue) const
{
    // Checked first, so that the cases left are the ones that need a message: no printer chosen,
    // or one such as "01 - Padrão Windows", whose name is then quoted.
    if (generica || nome.startsWith(QLatin1String("00"))) return {};
    // A new station has chosen none: the cashier learns where printing is switched on.
    if (nome.isEmpty())
        return QStringLiteral("%1 não foi impresso: nenhuma Impressora De Recibos foi escolhida para esta estação. "
                              "Escolha \"04 - Genérico\" nos parâmetros do Caixa.")
            .arg(oQue);
    // Passing both values in one arg call fills %1 and %2 in a single pass, so a percent sign
    // followed by a digit in either text is not taken for a placeholder.
    return QStringLiteral("%1 não foi impresso: a Impressora De Recibos desta estação (%2) não imprime os comprovantes do "
                          "caixa. Escolha \"04 - Genérico\" nos parâmetros do Caixa.")
        .arg(oQue, nome);
}

bool ImprimirComprovante(const QString& titulo, const Escritas& escritas, bool setaImpressora,
                         const QString& outraImpressora)
{
    // Restores the printer from a destructor, so the early return and an exception are covered
    // too. It is declared before impressora and therefore destroyed after it: the printer object
    // is gone before the default changes back. It runs even when no switch was made.
    struct Restaura {
        ~Restaura() { funcoes::VoltatImpressoraPadrao(); }
    } restaura;
    // Must come before the document is opened, so that the job starts with the chosen printer
    // current.
    if (setaImpressora) funcoes::SetImpressoraPadrao(outraImpressora);
    TCharPrinter impressora;
    if (!impressora.OpenDoc(titulo, false)) return false;
    // Latin-1 maps each byte to the character of the same value, so the command bytes go into the
    // string one for one; decoding as UTF-8 could alter bytes above 0x7F.
    for (const QByteArray& w : escritas) impressora.SendData(QString::fromLatin1(w));
    return impressora.CloseDoc();
}

}  // namespace UFuncoesCaixa
