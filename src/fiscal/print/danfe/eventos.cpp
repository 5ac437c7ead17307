// The NF-e event print (correction letter, cancellation, manifestations, EPEC) and the voiding print,
// both on A4 portrait.
#include "fiscal/print/danfe/eventos.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/formatos.h"

using namespace report;
using namespace danfe;

const QString kCondicoesDeUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e pode ser utilizada "
    "para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; "
    "II - a correcao de dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

// Zero in cOrgao means not informed. The fallback reads the first two characters of the key as
// they stand, so a key starting with 35 gives 35, while an empty key or one that starts with
// letters fails the conversion and gives 0.
int TEventoNFeImpressao::getcOrgao() const
{
    if (cOrgao != 0) return cOrgao;
    bool ok = false;
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

// Unaccented names for the description cell, kept apart from the accented headings chosen in
// MontarEventoNFe. A type with no case here takes its text from TpEventoToDescStr, so a new type
// needs a case only when that text does not suit the print.
QString TEventoNFeImpressao::getDescEvento() const
{
    switch (tpEvento) {
    case teCCe: return QStringLiteral("Carta de Correcao");
    case teCancelamento: return QStringLiteral("Cancelamento");
    case teManifDestConfirmacao: return QStringLiteral("Confirmacao da Operacao");
    case teManifDestCiencia: return QStringLiteral("Ciencia da Operacao");
    case teManifDestDesconhecimento: return QStringLiteral("Desconhecimento da Operacao");
    case teManifDestOperNaoRealizada: return QStringLiteral("Operacao nao Realizada");
    case teEPECNFe: return QStringLiteral("EPEC");
    case teCancSubst: return QStringLiteral("Cancelamento por substituicao");
    default: return TpEventoToDescStr(tpEvento);
    }
}

QString TEventoNFeImpressao::getTipoEvento() const { return TpEventoToStr(tpEvento); }

QString CondicoesDeUsoEmLinhas(const QString& texto)
{
    QString t = texto;
    // Only the semicolon is replaced, so a space after it stays at the start of the next line.
    t.replace(u';', u'\n');
    // The match is on a colon, a space and a capital I, which leaves "tais como: base" whole but
    // would also break before any other word starting with a capital I.
    t.replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
    return t;
}

namespace {

// Width shared by the bands of the event print. The cells of a full row must add up to it, as in
// 560 + 182 or 460 + 182 + 100, or the boxes leave a gap or run past the frame.
constexpr double kLarguraEventos = 742;

// Carries the font choice of one print, so that its texts change family and size together. It
// refers to the report without owning it and must not outlive it.
struct Campos {
    Relatorio& r;
    QString familia;
    int menos;
    Fonte fonte(double px, bool negrito = false) const
    {
        Fonte f;
        f.familia = familia;
        // With menos at 1 a 12 pixel text comes out at 11 and an 8 pixel label at 7. The floor of
        // 4 keeps a small request from reaching zero or a negative size.
        f.pixels = std::max(4.0, px - menos);
        f.negrito = negrito;
        return f;
    }
    // Draws one boxed field as three elements: the frame (nome_q), the small label (nome_r) and
    // the value under the plain name. The value ends at y + 25, just inside the 26 unit frame, so
    // rows stacked without gaps must step by 26, as the callers do with 16, 42 and 68.
    void celula(Banda& b, const QString& nome, double x, double y, double w, const QString& rotulo, const QString& valor, bool negrito = true)
    {
        b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, 26));
        b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 9), rotulo, fonte(8));
        b.texto(nome, QRectF(x + 2, y + 11, w - 4, 14), valor, fonte(12, negrito));
    }
};

// The caller supplies the family for any setting other than the two named here: Arial for the
// event print, Times New Roman for the voiding print.
QString familiaDe(const RIDOzNFeDANFeRL& d, const QString& padrao)
{
    switch (d.Fonte().Nome) {
    case nfCourierNew: return QStringLiteral("Courier New");
    case nfArial: return QStringLiteral("Arial");
    default: return padrao;
    }
}

QString ambiente(TpcnTipoAmbiente a)
{
    // Any value other than taProducao prints as having no fiscal value, so an unexpected
    // environment is not shown as production.
    return a == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// Draws the title and three cell rows for one party, 16 + 3 * 26 = 94 units from y, which fits the
// 96 unit bands made by the caller. The prefix keeps element names apart between parties, for
// example rllEmitNome and rllDestNome.
void parte(Campos& c, Banda& b, double y, const QString& titulo, const QString& nome, const QString& doc, const TEnderecoNFe& e,
           const QString& ie, const QString& prefixo)
{
    b.texto(prefixo + QStringLiteral("_t"), QRectF(0, y, kLarguraEventos, 16), titulo, c.fonte(13, true));
    QString end = e.xLgr + QStringLiteral(", ") + e.nro;
    // The complement is added only when present, so that the address does not end in a stray
    // space: "Rua A, 10" or "Rua A, 10 Sala 2".
    if (!e.xCpl.isEmpty()) end += u' ' + e.xCpl;
    c.celula(b, prefixo + QStringLiteral("Nome"), 0, y + 16, 560, QStringLiteral("NOME / RAZÃO SOCIAL"), nome);
    c.celula(b, prefixo + QStringLiteral("CNPJ"), 560, y + 16, 182, QStringLiteral("CNPJ / CPF"), formatarCNPJCPF(doc));
    c.celula(b, prefixo + QStringLiteral("Endereco"), 0, y + 42, 460, QStringLiteral("ENDEREÇO"), end);
    c.celula(b, prefixo + QStringLiteral("Bairro"), 460, y + 42, 182, QStringLiteral("BAIRRO / DISTRITO"), e.xBairro);
    c.celula(b, prefixo + QStringLiteral("CEP"), 642, y + 42, 100, QStringLiteral("CEP"), formatarCEP(e.CEP));
    c.celula(b, prefixo + QStringLiteral("Municipio"), 0, y + 68, 360, QStringLiteral("MUNICÍPIO"), e.xMun);
    c.celula(b, prefixo + QStringLiteral("Fone"), 360, y + 68, 160, QStringLiteral("FONE / FAX"), formatarFone(e.fone));
    c.celula(b, prefixo + QStringLiteral("UF"), 520, y + 68, 40, QStringLiteral("UF"), e.UF);
    c.celula(b, prefixo + QStringLiteral("IE"), 560, y + 68, 182, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie);
}

}  // namespace

// Builds the report band by band, filling each band before the next is added, so no reference to
// an earlier band is used after the report grows. The event type decides which of the
// justification, conditions and correction bands appear. nfe may be null, and then the two party
// bands are left out.
std::shared_ptr<Relatorio> MontarEventoNFe(const TEventoNFeImpressao& ev, const TNFe* nfe, const RIDOzNFeDANFeRL& danfe)
{
    auto r = std::make_shared<Relatorio>();
    r->papel = Papel::a4();
    TDFeReportFortes::AjustarMargem(*r, danfe);
    // Courier New is the one family printed a pixel smaller; its fixed-width letters take more
    // room in the cells.
    Campos c{*r, familiaDe(danfe, QStringLiteral("Arial")), danfe.Fonte().Nome == nfCourierNew ? 1 : 0};
    QString titulo;
    // The heading is used twice, in the page header and as the title of the event band. Types
    // without a case get the generic text of the default.
    switch (ev.tpEvento) {
    case teCCe: titulo = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"); break;
    case teCancelamento: titulo = QStringLiteral("CANCELAMENTO DE NF-E"); break;
    case teManifDestConfirmacao: titulo = QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"); break;
    case teManifDestCiencia: titulo = QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"); break;
    case teManifDestDesconhecimento: titulo = QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"); break;
    case teManifDestOperNaoRealizada: titulo = QStringLiteral("OPERAÇÃO NÃO REALIZADA"); break;
    case teEPECNFe: titulo = QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"); break;
    case teCancSubst: titulo = QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"); break;
    default: titulo = QStringLiteral("NOME DO EVENTO");
    }
    const bool cce = ev.tpEvento == teCCe, epec = ev.tpEvento == teEPECNFe;
    // The range test depends on the order in which TpcnTpEvento declares its values: whatever lies
    // between teCancelamento and teManifDestOperNaoRealizada counts as justified. Inserting or
    // moving enumerators there changes which bands are printed.
    const bool justificativa = ev.tpEvento == teCancelamento || ev.tpEvento == teCancSubst
        || (ev.tpEvento >= teCancelamento && ev.tpEvento <= teManifDestOperNaoRealizada);
    // Catches the types not recognised above. They get the justification, conditions and
    // correction bands together, so whichever text the event carries has a place on the page.
    const bool outro = !cce && !epec && !justificativa;

    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlbCabecalho"), 70);
    QImage logo;
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, danfe.Logo);
    // Both layouts end at 738. With a logo the text starts at 88, four units after the image's
    // right edge at 84, and is 650 wide; without one it starts at 8 and is 730 wide.
    const double x0 = temLogo ? 88 : 8, w0 = temLogo ? 650 : 730;
    cab.retangulo(QStringLiteral("cab_q"), QRectF(0, 0, kLarguraEventos, 68));
    if (temLogo) cab.imagem(QStringLiteral("rliLogo"), QRectF(4, 4, 80, 60), logo);
    cab.texto(QStringLiteral("rllTituloEvento"), QRectF(x0, 6, w0, 20), titulo, c.fonte(15, true), Alinhamento::Centro);
    cab.texto(QStringLiteral("rllLinha1"), QRectF(x0, 30, w0, 14),
              QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."), c.fonte(10), Alinhamento::Centro);
    cab.texto(QStringLiteral("rllLinha2"), QRectF(x0, 46, w0, 14), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
              c.fonte(10), Alinhamento::Centro);

    // The cells below cut model, series, number and date out of the key by position, so separators
    // and letters must be removed first. An absent key does not fail, because mid past the end
    // gives empty text; the number cell then shows only its two dots.
    const QString k = digitos(ev.chNFe);
    Banda& bn = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbNFe"), 72);
    bn.texto(QStringLiteral("rllNFeTit"), QRectF(0, 0, kLarguraEventos, 16), QStringLiteral("NOTA FISCAL ELETRÔNICA"), c.fonte(13, true));
    c.celula(bn, QStringLiteral("rllModelo"), 0, 16, 70, QStringLiteral("MODELO"), k.mid(20, 2));
    c.celula(bn, QStringLiteral("rllSerie"), 70, 16, 70, QStringLiteral("SÉRIE"), k.mid(22, 3));
    // The nine digits from position 25 are the document number, so 000001234 prints as
    // 000.001.234.
    c.celula(bn, QStringLiteral("rllNumNFe"), 140, 16, 130, QStringLiteral("NÚMERO"), k.mid(25, 3) + u'.' + k.mid(28, 3) + u'.' + k.mid(31, 3));
    // The key holds the year before the month: 2403 at positions 2 to 5 prints as 03/24.
    c.celula(bn, QStringLiteral("rllEmissao"), 270, 16, 130, QStringLiteral("MÊS / ANO DA EMISSÃO"), k.mid(4, 2) + u'/' + k.mid(2, 2));
    c.celula(bn, QStringLiteral("rllChave"), 0, 42, 400, QStringLiteral("CHAVE DE ACESSO"), FormatarChaveAcesso(k), false);
    // The bar code fetches its content through the expression Param.pChave, so the parameter name
    // here and the one in that expression must change together.
    r->setParametro(QStringLiteral("pChave"), k);
    bn.codigoBarras(QStringLiteral("rliBarCode"), QRectF(410, 18, 330, 50), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));

    Banda& be = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbEvento"), 96);
    be.texto(QStringLiteral("rllEventoTit"), QRectF(0, 0, kLarguraEventos, 16), titulo, c.fonte(13, true));
    // the registration is shown on the event's own clock: the authority answers in its zone
    c.celula(be, QStringLiteral("rllOrgao"), 0, 16, 150, QStringLiteral("ORGAO"), QString::number(ev.getcOrgao()));
    c.celula(be, QStringLiteral("rllTipoAmbiente"), 150, 16, 350, QStringLiteral("AMBIENTE"), ambiente(ev.tpAmb));
    c.celula(be, QStringLiteral("rllDataHoraEvento"), 500, 16, 242, QStringLiteral("DATA / HORA DO EVENTO"), dataHora(ev.dhEvento));
    c.celula(be, QStringLiteral("rllTipoEvento"), 0, 42, 150, QStringLiteral("EVENTO"), ev.getTipoEvento());
    c.celula(be, QStringLiteral("rllDescricaoEvento"), 150, 42, 350, QStringLiteral("DESCRIÇÃO DO EVENTO"), ev.getDescEvento());
    c.celula(be, QStringLiteral("rllSequencia"), 500, 42, 121, QStringLiteral("SEQUÊNCIA DO EVENTO"), QString::number(ev.nSeqEvento));
    c.celula(be, QStringLiteral("rllVersao"), 621, 42, 121, QStringLiteral("VERSÃO DO EVENTO"), ev.versaoEvento);
    // Before an answer is filled in, cStat is 0 and xMotivo is empty, so the cell reads "0 - " and
    // the print is still built.
    c.celula(be, QStringLiteral("rllStatus"), 0, 68, 400, QStringLiteral("STATUS"), QString::number(ev.cStat) + QStringLiteral(" - ") + ev.xMotivo);
    c.celula(be, QStringLiteral("rllProtocolo"), 400, 68, 150, QStringLiteral("PROTOCOLO"), ev.nProt);
    // With the event at -03:00, a registration at 14:05 UTC prints as 11:05. A zero registration
    // stays zero through the conversion, and dataHora then leaves the cell blank.
    c.celula(be, QStringLiteral("rllDataHoraRegistro"), 550, 68, 192, QStringLiteral("DATA / HORA DO REGISTRO"),
             dataHora(noFusoDaEmissao(ev.dhRegEvento, ev.dhEvento)));

    if (justificativa || outro) {
        QString just = ev.xJust;
        // A cancellation by substitution also prints the key in chNFeRef, on a line of its own
        // below the reason.
        if (ev.tpEvento == teCancSubst) just += u'\n' + ev.chNFeRef;
        Banda& bj = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbJustificativa"), 40);
        // Both the band and its memo are marked to grow, since the 20 units given to the memo hold
        // little more than one line at this font size.
        bj.cresce = true;
        bj.texto(QStringLiteral("rllJustTit"), QRectF(0, 0, kLarguraEventos, 16), QStringLiteral("JUSTIFICATIVA"), c.fonte(13, true));
        bj.memo(QStringLiteral("rllJustificativa"), QRectF(2, 18, kLarguraEventos - 4, 20), just, c.fonte(12, true), false).cresce = true;
    }
    if (nfe) {
        Banda& bp = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbEmitente"), 96);
        parte(c, bp, 0, QStringLiteral("EMITENTE"), nfe->Emit.xNome, nfe->Emit.CNPJCPF, nfe->Emit.EnderEmit, nfe->Emit.IE, QStringLiteral("rllEmit"));
        Banda& bd = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbDestinatario"), 96);
        parte(c, bd, 0, QStringLiteral("DESTINATÁRIO / REMETENTE"), nfe->Dest.xNome, nfe->Dest.CNPJCPF, nfe->Dest.EnderDest, nfe->Dest.IE,
              QStringLiteral("rllDest"));
    }
    if (cce || epec || outro) {
        // Stays empty for unrecognised types, which then show the heading over a blank memo. In
        // the EPEC text the labels are padded to 16 characters, so the colons line up in a
        // fixed-width font; the recipient's document prints as received, without the mask.
        QString texto;
        if (cce) texto = CondicoesDeUsoEmLinhas(ev.CondicoesDeUso());
        else if (epec)
            texto = QStringLiteral("Destinatário    : ") + ev.destCNPJCPF + QStringLiteral("\nValor da Nota   : ") + dinheiro(ev.vNF)
                + QStringLiteral("\nValor do ICMS   : ") + dinheiro(ev.vICMS) + QStringLiteral("\nValor do ICMS ST: ") + dinheiro(ev.vST);
        Banda& bc = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbCondUso"), 40);
        bc.cresce = true;
        bc.texto(QStringLiteral("rllCondUsoTit"), QRectF(0, 0, kLarguraEventos, 16), epec ? QStringLiteral("DESCRIÇÃO") : QStringLiteral("CONDIÇÕES DE USO"),
                 c.fonte(13, true));
        bc.memo(QStringLiteral("rllMsgCondUso"), QRectF(2, 18, kLarguraEventos - 4, 20), texto, c.fonte(10), false).cresce = true;
    }
    if (cce || outro) {
        QString corr = ev.xCorrecao;
        // Semicolons in the correction become line breaks, and this must come before the wrapping
        // below so that each part starts its own line.
        corr.replace(u';', u'\n');
        Banda& bt = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbCorrecaoTitulo"), 18);
        bt.texto(QStringLiteral("rllCorrecaoTit"), QRectF(0, 0, kLarguraEventos, 16), QStringLiteral("CORREÇÃO"), c.fonte(13, true));
        // the memo is cut into page-long pieces so that a long correction continues on the next pages
        const Fonte fc = c.fonte(12, true);
        // The font and the width are the same as those of the memo that prints the pieces. If they
        // differed, the memo could wrap the lines again and need more height than the band was
        // given.
        const QStringList linhas = quebrarLinhas(corr, fc, kLarguraEventos - 4);
        const int porBanda = 30;
        // The lower bound of 1 gives an empty correction one box instead of none. For 65 lines the
        // loop runs at 0, 30 and 60 and makes bands of 30, 30 and 5 lines, since mid stops at the
        // end of the list.
        for (int i = 0, parteN = 0; i < std::max<qsizetype>(1, linhas.size()); i += porBanda, ++parteN) {
            const QStringList pedaco = linhas.mid(i, porBanda);
            // The height is computed from the line count because these bands are not marked to
            // grow. The text starts 2 units down, the frame closes 2 units below it, and 2 more
            // separate the band from the next piece.
            Banda& bk = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("rlbCorrecao"), 6 + pedaco.size() * alturaLinha(fc));
            bk.retangulo(QStringLiteral("rlbCorrecao_q%1").arg(parteN), QRectF(0, 0, kLarguraEventos, 4 + pedaco.size() * alturaLinha(fc)));
            bk.memo(QStringLiteral("rllCorrecao"), QRectF(2, 2, kLarguraEventos - 4, pedaco.size() * alturaLinha(fc)), pedaco.join(u'\n'), fc, false);
        }
    }
    // The footer band is added even when both texts are empty. The print time belongs to the user
    // text, so it appears only when danfe.Usuario is set.
    Banda& rod = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlbUsuario"), 14);
    if (!danfe.Usuario.isEmpty())
        rod.texto(QStringLiteral("rllUsuario"), QRectF(0, 2, 400, 10),
                  QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(TDateTime::now()) + QStringLiteral(" - ") + danfe.Usuario, c.fonte(8));
    if (!danfe.Sistema.isEmpty()) rod.texto(QStringLiteral("rllSistema"), QRectF(400, 2, 342, 10), danfe.Sistema, c.fonte(8), Alinhamento::Direita);
    return r;
}

// Works from the voiding answer alone, with no access key or invoice to read. The heading is a
// title band here, where the event print uses a page header band.
std::shared_ptr<Relatorio> MontarInutilizacaoNFe(const TInutNFeImpressao& inut, const RIDOzNFeDANFeRL& danfe)
{
    auto r = std::make_shared<Relatorio>();
    r->papel = Papel::a4();
    r->titulo = QStringLiteral("Inutilização");
    TDFeReportFortes::AjustarMargem(*r, danfe);
    Campos c{*r, familiaDe(danfe, QStringLiteral("Times New Roman")), danfe.Fonte().Nome == nfCourierNew ? 1 : 0};
    // This layout has its own width, and its rows must add up to 718: 200 + 518, 3 * 120 + 358 and
    // 400 + 318.
    const double W = 718;
    Banda& t = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_01_Titulo"), 60);
    t.retangulo(QStringLiteral("t_q"), QRectF(0, 0, W, 58));
    t.texto(QStringLiteral("rllTitulo"), QRectF(0, 4, W, 20), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), c.fonte(15, true), Alinhamento::Centro);
    t.texto(QStringLiteral("rllLinha1"), QRectF(0, 26, W, 14), QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."),
            c.fonte(10), Alinhamento::Centro);
    t.texto(QStringLiteral("rllLinha2"), QRectF(0, 40, W, 14), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), c.fonte(10),
            Alinhamento::Centro);
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_03_Inutilizacao"), 160);
    b.cresce = true;
    b.texto(QStringLiteral("rllInutTit"), QRectF(0, 0, W, 16), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"), c.fonte(13, true));
    c.celula(b, QStringLiteral("rllOrgao"), 0, 16, 200, QStringLiteral("ORGÃO"), QString::number(inut.cUF), false);
    c.celula(b, QStringLiteral("rllTipoAmbiente"), 200, 16, 518, QStringLiteral("AMBIENTE"), ambiente(inut.tpAmb), true);
    c.celula(b, QStringLiteral("rllAno"), 0, 42, 120, QStringLiteral("ANO"), QString::number(inut.ano), false);
    c.celula(b, QStringLiteral("rllModelo"), 120, 42, 120, QStringLiteral("MODELO"), QString::number(inut.Modelo), false);
    c.celula(b, QStringLiteral("rllSerie"), 240, 42, 120, QStringLiteral("SÉRIE"), QString::number(inut.Serie), false);
    // Both ends are printed even when they are equal, so voiding number 7 alone reads "7 a 7".
    c.celula(b, QStringLiteral("rllNumeracao"), 360, 42, 358, QStringLiteral("NÚMERAÇÃO INUTILIZADA"),
             QString::number(inut.nNFIni) + QStringLiteral(" a ") + QString::number(inut.nNFFin), false);
    c.celula(b, QStringLiteral("rllStatus"), 0, 68, 400, QStringLiteral("STATUS"), QString::number(inut.cStat) + QStringLiteral(" - ") + inut.xMotivo, false);
    // The protocol and the receipt time share one cell. With a zero date only the protocol is
    // left, followed by a space.
    c.celula(b, QStringLiteral("rllProtocolo"), 400, 68, 318, QStringLiteral("Nº PROTOCOLO"), inut.nProt + u' ' + dataHora(inut.dhRecbto), false);
    b.texto(QStringLiteral("rllJustTit"), QRectF(2, 96, W, 9), QStringLiteral("JUSTIFICATIVA"), c.fonte(8));
    // The justification is framed by hand because celula has a fixed height of 26. The frame
    // starts at 95, just below the last cell row, which ends at 94, and closes at 157 within the
    // 160 unit band.
    b.retangulo(QStringLiteral("just_q"), QRectF(0, 95, W, 62));
    b.memo(QStringLiteral("rllJustificativa"), QRectF(2, 106, W - 4, 50), inut.xJust, c.fonte(12), false).cresce = true;
    Banda& rod = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlb_07_Rodape"), 16);
    rod.linha(QStringLiteral("rod_l"), QPointF(0, 1), QPointF(W, 1));
    rod.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(0, 3, 300, 10), QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + dataHora(TDateTime::now()),
              c.fonte(8));
    QString sistema = danfe.Sistema.trimmed();
    // Joins the two names only when both are present, so the dash never stands at an edge. The
    // fixed text below is reached only when both are empty.
    if (!danfe.Usuario.isEmpty()) sistema = sistema.isEmpty() ? danfe.Usuario : sistema + QStringLiteral(" - ") + danfe.Usuario;
    if (sistema.isEmpty()) sistema = QStringLiteral("Impresso pelo sistema QVR");
    rod.texto(QStringLiteral("rllSistema"), QRectF(300, 3, W - 300, 10), sistema, c.fonte(8), Alinhamento::Direita);
    return r;
}
