/*
 * Builds the prescription and packing-list reports in memory from rows already read, and sends the
 * prescription to output. Both builders turn variant maps into a data view through one helper,
 * then lay bands over it: the prescription places every item by hand on a single detail band,
 * while the packing list hands its columns to the shared standard page. The builders touch neither
 * database nor screen; the print function is the part that reads the controller, warns the user
 * and runs the output. Field names tie the steps together, since the view's columns and the
 * printed fields must be spelt alike.
 */
#include "registries/relatorios/impressoes.h"

#include "registries/controlador.h"
#include "reports/paginapadrao.h"
#include "reports/servicos.h"

#include <algorithm>

namespace registries {

using report::Alinhamento;
using report::Fonte;
using report::PapelBanda;
using report::mm;

namespace {

// The view's columns follow the order of campos, not the map's. Each row is filled by name, so a
// key absent from the map becomes an invalid value that keeps its place, and a key not listed in
// campos is dropped.
std::shared_ptr<report::VisaoDados> visaoDeLinhas(const QStringList& campos, const QList<QVariantMap>& linhas)
{
    auto v = std::make_shared<report::VisaoDados>(campos);
    for (const QVariantMap& l : linhas) {
        QVector<QVariant> r;
        for (const QString& c : campos) r.append(l.value(c));
        v->adicionar(r);
    }
    return v;
}

// One block of the prescription: the rows OD and OE under Esférico, Cilindrico and EIXO, then DP,
// COR, BIFOCAL and ALT.
double blocoReceita(report::Banda& b, const QString& titulo, const QString& sufixo, double y)
{
    const Fonte negrito = Fonte::arial(10, true), normal = Fonte::arial(10);
    // Every item and field name of the block is built from this text: "longe" gives longe_od,
    // cilindrico_longe_od and eixo_longe_od, then longe_dp, cor_longe, bifocal_longe and
    // alt_longe. ImpressaoReceita lists the same names for the data view, so a change on one side
    // needs the other.
    const QString p = sufixo;  // "longe" or "perto"
    b.texto(QStringLiteral("bloco_") + p, QRectF(0, y, mm(40), mm(5)), titulo, negrito);
    y += mm(6);
    const char* cabecalhos[] = {"Esférico", "Cilindrico", "EIXO"};
    // Columns start at 15, 50 and 85 mm and are 33 mm wide, leaving 2 mm between them; the value
    // rows below use the same formula and stay aligned with these captions. The captions hold an
    // accent, hence fromUtf8 where the plain ASCII texts use fromLatin1.
    for (int i = 0; i < 3; ++i)
        b.texto(QStringLiteral("cab_%1_%2").arg(p).arg(i), QRectF(mm(15 + 35 * i), y, mm(33), mm(5)), QString::fromUtf8(cabecalhos[i]), negrito);
    y += mm(5);
    for (const char* olho : {"od", "oe"}) {
        const QString o = QString::fromLatin1(olho);
        b.texto(QStringLiteral("olho_%1_%2").arg(p, o), QRectF(0, y, mm(14), mm(5)), o.toUpper(), negrito);
        const QString campos[] = {p + QLatin1Char('_') + o, QStringLiteral("cilindrico_") + p + QLatin1Char('_') + o,
                                  QStringLiteral("eixo_") + p + QLatin1Char('_') + o};
        for (int i = 0; i < 3; ++i) b.campo(campos[i], QRectF(mm(15 + 35 * i), y, mm(33), mm(5)), campos[i], normal);
        y += mm(5);
    }
    const std::pair<const char*, QString> extras[] = {{"DP", p + QStringLiteral("_dp")}, {"COR", QStringLiteral("cor_") + p},
                                                      {"BIFOCAL", QStringLiteral("bifocal_") + p}, {"ALT", QStringLiteral("alt_") + p}};
    // Each pair takes 18 mm of label and 28 mm of value, and the step of 48 mm leaves a gap of 2.
    // The four start at 0, 48, 96 and 144 mm, so the last ends at 190 mm, the full printable
    // width: a fifth would not fit on this row.
    double x = 0;
    for (const auto& [rotulo, campo] : extras) {
        b.texto(QStringLiteral("rot_") + campo, QRectF(x, y, mm(18), mm(5)), QString::fromLatin1(rotulo), negrito);
        b.campo(campo, QRectF(x + mm(18), y, mm(28), mm(5)), campo, normal);
        x += mm(48);
    }
    // Hands back where the next item may start: the 5 mm of this row and 3 mm of space. A whole
    // block takes 6 + 5 + 5 + 5 + 8 = 29 mm, so the far block begun at 30 mm puts the near one at
    // 59 mm and the doctor's line at 88 mm.
    return y + mm(8);
}

}  // namespace

std::unique_ptr<report::Relatorio> ImpressaoReceita(const QVariantMap& receita, const QString& empresa, const QString& telefone)
{
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("Receita");
    r->papel = report::Papel::a4();
    r->papel.margens(10, 10, 10, 10);
    r->setParametro(QStringLiteral("Pempresa"), empresa);
    r->setParametro(QStringLiteral("Pcabecalho"), QStringLiteral("Telefone: ") + telefone);
    // Four fields of the person and the visit, then ten for each distance: three for each eye and
    // four shared by both eyes, 24 in all. A field printed below has to be listed here to reach
    // the view.
    QStringList campos{QStringLiteral("nome"), QStringLiteral("telefone"), QStringLiteral("nome_medico"), QStringLiteral("observacao")};
    for (const char* v : {"longe", "perto"}) {
        const QString p = QString::fromLatin1(v);
        for (const char* olho : {"_od", "_oe"})
            campos << p + QLatin1String(olho) << QStringLiteral("cilindrico_") + p + QLatin1String(olho) << QStringLiteral("eixo_") + p + QLatin1String(olho);
        campos << p + QStringLiteral("_dp") << QStringLiteral("cor_") + p << QStringLiteral("bifocal_") + p << QStringLiteral("alt_") + p;
    }
    // One row in the view, so the detail band that carries the whole prescription is printed once.
    r->setDados(visaoDeLinhas(campos, {receita}));
    // The 210 mm of an A4 sheet less the 10 mm margins on either side; the centred headings rely
    // on it.
    const double largura = mm(190);
    const Fonte negrito = Fonte::arial(12, true), normal = Fonte::arial(10);
    // The content ends near 120 mm (observation caption at 95, its memo from 100 to 120), which
    // leaves about 30 mm of the band free.
    report::Banda& d = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("receita"), mm(150));
    d.campo(QStringLiteral("Pempresa"), QRectF(0, 0, largura, mm(6)), QStringLiteral("Param.Pempresa"), negrito, Alinhamento::Centro);
    d.campo(QStringLiteral("Pcabecalho"), QRectF(0, mm(6), largura, mm(6)), QStringLiteral("Param.Pcabecalho"), negrito, Alinhamento::Centro);
    d.texto(QStringLiteral("rot_nome"), QRectF(0, mm(16), mm(15), mm(5)), QStringLiteral("Sr(a)"), Fonte::arial(10, true));
    d.campo(QStringLiteral("nome"), QRectF(mm(16), mm(16), mm(100), mm(5)), QStringLiteral("nome"), normal);
    d.texto(QStringLiteral("rot_telefone"), QRectF(mm(120), mm(16), mm(20), mm(5)), QStringLiteral("Telefone:"), Fonte::arial(10, true));
    d.campo(QStringLiteral("telefone"), QRectF(mm(141), mm(16), mm(49), mm(5)), QStringLiteral("telefone"), normal);
    d.texto(QStringLiteral("executar"), QRectF(0, mm(23), largura, mm(5)), QStringLiteral("A Executar"), Fonte::arial(10, true));
    double y = blocoReceita(d, QStringLiteral("LONGE"), QStringLiteral("longe"), mm(30));
    y = blocoReceita(d, QStringLiteral("PERTO"), QStringLiteral("perto"), y);
    d.texto(QStringLiteral("rot_medico"), QRectF(0, y, mm(30), mm(5)), QStringLiteral("Receita do Dr."), Fonte::arial(10, true));
    d.campo(QStringLiteral("nome_medico"), QRectF(mm(31), y, mm(120), mm(5)), QStringLiteral("nome_medico"), normal);
    y += mm(7);
    d.texto(QStringLiteral("rot_obs"), QRectF(0, y, mm(30), mm(5)), QStringLiteral("Observações"), Fonte::arial(10, true));
    d.memo(QStringLiteral("observacao"), QRectF(0, y + mm(5), largura, mm(20)), QStringLiteral("observacao"), normal);
    report::Banda& pag = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("pagina"), mm(7));
    pag.campo(QStringLiteral("pagina"), QRectF(0, mm(1), largura, mm(6)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
              Fonte::arial(10, true), Alinhamento::Centro);
    return r;
}

bool ImprimirReceita(const ControladorRegistro& c, report::ResultadoSaida* resultado)
{
    // The print takes the row at the controller's current position, so an insert or change in
    // progress is turned away, as is a row without a code. The position test also keeps a negative
    // index from reaching Linha below.
    if (c.Editando() || c.Valor(QStringLiteral("codigo")).isNull() || c.Atual() < 0) {
        c.interlocutor().alerta(QStringLiteral("Nenhuma receita Selecionada!"));
        return false;
    }
    const relatorios::ParametrosNFE* p = relatorios::parametrosNFE();
    auto r = ImpressaoReceita(c.Linha(c.Atual()), p->campo(QStringLiteral("emitente_nomefantasia")).toString(),
                              p->campo(QStringLiteral("emitente_telefone")).toString());
    report::ConfiguracaoSaida cfg;
    const report::ResultadoSaida res = report::executar(*r, cfg);
    // An output error is shown but does not end the function: the caller still gets the full
    // result when it asked for one, and the return value follows executado, not the absence of an
    // error text.
    if (!res.erro.isEmpty()) c.interlocutor().erro(res.erro);
    if (resultado) *resultado = res;
    return res.executado;
}

std::unique_ptr<report::Relatorio> ImpressaoRomaneio(const QVariantMap& romaneio, const QList<QVariantMap>& linhas, bool separacao,
                                                     const QString& empresa)
{
    auto r = std::make_unique<report::Relatorio>();
    const QString numero = romaneio.value(QStringLiteral("numero")).toString();
    // A missing or unreadable date converts to an empty text, so the heading then ends in "Data: "
    // with nothing after it.
    const QString data = romaneio.value(QStringLiteral("data_carregamento")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    r->setParametro(QStringLiteral("pEmpresa"), empresa);
    r->setParametro(QStringLiteral("pCabecalho"), QStringLiteral("Romaneio Nº ") + numero);
    r->setParametro(QStringLiteral("pObs"), separacao ? QStringLiteral("SEPARAÇÃO E MONTAGEM DE CARGA - Data: ") + data
                                                      : QStringLiteral("Motorista: ") + romaneio.value(QStringLiteral("motorista")).toString() +
                                                            QStringLiteral(" - Placa: ") + romaneio.value(QStringLiteral("placa")).toString() +
                                                            QStringLiteral(" - Data: ") + data);
    r->titulo = QStringLiteral("Romaneio Nº ") + numero;
    relatorios::OpcoesPagina o;
    o.papel = report::Papel::a4(true);
    o.campoGrupo = QStringLiteral("grupo");
    o.legendaGrupo = QStringLiteral("Grupo: ");
    std::vector<relatorios::ColunaRelatorio> colunas;
    QStringList campos;
    if (separacao) {
        // The group column is in the view though no printed column shows it, because the page
        // option campoGrupo refers to it by name.
        campos = {QStringLiteral("grupo"), QStringLiteral("codigo_produto"), QStringLiteral("nome_produto"), QStringLiteral("qtd"), QStringLiteral("un")};
        colunas = {{QStringLiteral("Código"), QStringLiteral("codigo_produto"), 30, Alinhamento::Direita},
                   {QStringLiteral("Produto"), QStringLiteral("nome_produto"), 150},
                   {QStringLiteral("QTD"), QStringLiteral("qtd"), 30, Alinhamento::Direita, QStringLiteral("#,##0.00"), true},
                   {QStringLiteral("UN"), QStringLiteral("un"), 20}};
    } else {
        campos = {QStringLiteral("grupo"), QStringLiteral("cliente"), QStringLiteral("numero_venda"), QStringLiteral("endereco"),
                  QStringLiteral("cidade"), QStringLiteral("nome_produto"), QStringLiteral("un"), QStringLiteral("qtd")};
        // These widths add up to 277 and those of the separation list to 230, both on the
        // landscape sheet; widening one column takes room from the others.
        colunas = {{QStringLiteral("Cliente"), QStringLiteral("cliente"), 55},
                   {QStringLiteral("Nº Pedido"), QStringLiteral("numero_venda"), 20, Alinhamento::Direita},
                   {QStringLiteral("Endereço"), QStringLiteral("endereco"), 70},
                   {QStringLiteral("Cidade"), QStringLiteral("cidade"), 35},
                   {QStringLiteral("Produto"), QStringLiteral("nome_produto"), 60},
                   {QStringLiteral("UN"), QStringLiteral("un"), 12},
                   {QStringLiteral("QTD"), QStringLiteral("qtd"), 25, Alinhamento::Direita, QStringLiteral("#,##0.00"), true}};
    }
    // Sorted on a copy, as the caller's list is const. The sort brings the rows of one group
    // together, and being stable it keeps their incoming order inside the group: B1, A1, B2
    // becomes A1, B1, B2. Groups compare as text by character code, so "10" comes before "9" and
    // accented capitals after "Z".
    QList<QVariantMap> ordenadas = linhas;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("grupo")).toString() < b.value(QStringLiteral("grupo")).toString();
    });
    r->setDados(visaoDeLinhas(campos, ordenadas));
    relatorios::montarPaginaPadrao(*r, colunas, o);
    return r;
}

}  // namespace registries
