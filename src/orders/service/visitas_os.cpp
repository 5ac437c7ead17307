/*
 * Keeps customer visits in ficha_visita: lists, loads, saves and deletes them, and prints one as
 * an A4 sheet. Reads share one column list and one row converter, so a listed visit and a loaded
 * one are filled alike. Saving chooses by the visit's number: a positive one updates the stored
 * row, zero inserts a new one, which may use a number drawn beforehand. Refusals and rows that
 * have vanished are told through the Interlocutor and come back as 0 or false. The button and
 * control states are computed from their argument alone, without the database.
 */
#include "orders/service/visitas_os.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/imagens_loja.h"
#include "orders/comum/pagina.h"
#include "platform/exception.h"
#include "platform/report/saida.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"

namespace orders::servico {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// visitaDe reads these columns by position, 0 to 8, so a change in order or count must be made in
// both. The dates and the time have no COALESCE and may arrive as NULL.
const QString kColunasVisita = QStringLiteral(
    "numero, COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, ''), COALESCE(codigo_vendedor, 0), COALESCE(nome_vendedor, ''), "
    "data_chamada, hora_chamada, ultima_compra, COALESCE(lancado, 'S')");

// Expects a row selected with kColunasVisita; a shorter row would be indexed past its end.
Visita visitaDe(const std::vector<pgdireto::Valor>& l)
{
    Visita v;
    v.numero = sqlv::Int(l[0]);
    v.codigoCliente = sqlv::Int(l[1]);
    v.nomeCliente = sqlv::Txt(l[2]);
    v.codigoVendedor = sqlv::Int(l[3]);
    v.nomeVendedor = sqlv::Txt(l[4]);
    v.dataChamada = QDate::fromString(sqlv::Txt(l[5]), Qt::ISODate);
    // Cuts fractional seconds, which the format would reject: 14:30:15.250 becomes 14:30:15.
    v.horaChamada = QTime::fromString(sqlv::Txt(l[6]).left(8), QStringLiteral("HH:mm:ss"));
    v.ultimaCompra = QDate::fromString(sqlv::Txt(l[7]), Qt::ISODate);
    // Only N, in either case and with blanks around it, counts as not posted; other values count
    // as posted, as NULL does through the column list's 'S'.
    v.lancado = sqlv::Txt(l[8]).trimmed().toUpper() != QLatin1String("N");
    return v;
}

// An invalid date becomes NULL: in a filter it means no limit, in a saved visit an empty column.
pgdireto::Valor data(const QDate& d) { return d.isValid() ? pgdireto::Valor(d.toString(Qt::ISODate)) : std::nullopt; }
// A LIKE pattern's own characters are taken as typed.
pgdireto::Valor texto(const QString& t)
{
    // Blanks alone count as no filter, giving NULL instead of a pattern.
    QString p = t.trimmed();
    if (p.isEmpty()) return std::nullopt;
    // The backslash must be doubled first, otherwise the ones added for % and _ would be doubled
    // too. For example 50%_a becomes 50\%\_a, which matches those characters literally.
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p;
}

}  // namespace

// Both date limits are inclusive, and the names match anywhere in the text regardless of case.
// Rows come oldest first, with the number settling ties of date and time. The parameter list must
// follow the order $1 to $7.
std::vector<Visita> ListarVisitas(QSqlDatabase db, const FiltroVisitas& f)
{
    // one fixed statement: an empty filter is a NULL parameter that lets every row through
    const auto r = sqlv::Q(db, QStringLiteral("SELECT ") + kColunasVisita +
                                   QStringLiteral(" FROM ficha_visita WHERE ($1::integer IS NULL OR codigo_cliente = $1::integer) "
                                                  "AND ($2::integer IS NULL OR codigo_vendedor = $2::integer) AND ($3::date IS "
                                                  "NULL OR data_chamada >= $3::date) AND ($4::date IS NULL OR data_chamada <= "
                                                  "$4::date) AND ($5::text IS NULL OR upper(nome_cliente) LIKE '%' || upper($5::text) || '%') AND ($6::text IS "
                                                  "NULL OR upper(nome_vendedor) LIKE '%' || upper($6::text) || '%') AND ($7::text IS NULL OR "
                                                  "COALESCE(lancado, 'S') = $7::text) ORDER BY data_chamada, hora_chamada, numero"),
                           {f.cliente ? pgdireto::Valor(sqlv::N(*f.cliente)) : std::nullopt,
                            f.vendedor ? pgdireto::Valor(sqlv::N(*f.vendedor)) : std::nullopt, data(f.de), data(f.ate),
                            texto(f.nomeCliente), texto(f.nomeVendedor),
                            f.lancado ? pgdireto::Valor(*f.lancado ? QStringLiteral("S") : QStringLiteral("N")) : std::nullopt});
    std::vector<Visita> v;
    for (const auto& l : r.linhas) v.push_back(visitaDe(l));
    return v;
}

// Returns nullopt when no visit has the number, for instance after another station deleted it.
std::optional<Visita> LerVisita(QSqlDatabase db, int numero)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT ") + kColunasVisita + QStringLiteral(" FROM ficha_visita WHERE numero = $1::integer"),
                           {sqlv::N(numero)});
    if (r.vazio()) return std::nullopt;
    return visitaDe(r.linhas[0]);
}

// Prepares a visit for a customer without storing it: only the code, the name and the last
// purchase are filled. The last purchase is the newest posted sale up to ate, that day included;
// an invalid ate sets no limit. Returns nullopt when the customer does not exist.
std::optional<Visita> VisitaDoCliente(QSqlDatabase db, int codigoCliente, const QDate& ate)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT c.nome, (SELECT max(v.emissao) FROM vendas1 v WHERE v.codigo_cliente = c.codigo "
                                              "AND v.lancado = 'S' AND ($2::date IS NULL OR v.emissao::date <= $2::date)) FROM "
                                              "clientes c WHERE c.codigo = $1::integer"),
                           {sqlv::N(codigoCliente), data(ate)});
    if (r.vazio()) return std::nullopt;
    Visita v;
    v.codigoCliente = codigoCliente;
    v.nomeCliente = sqlv::Txt(r.linhas[0][0]);
    // Keeps the date part alone: 2026-03-10 08:15:00 becomes 2026-03-10.
    v.ultimaCompra = QDate::fromString(sqlv::Txt(r.linhas[0][1]).left(10), Qt::ISODate);
    return v;
}

// An unknown code gives nullopt, while a seller registered without a name gives an empty string,
// so callers can tell the two apart.
std::optional<QString> NomeVendedor(QSqlDatabase db, int codigo)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT COALESCE(nome, '') FROM vendedores WHERE codigo = $1::integer"), {sqlv::N(codigo)});
    if (r.vazio()) return std::nullopt;
    return sqlv::Txt(r.linhas[0][0]);
}

// Returns the number of the stored visit, or 0 when nothing was saved. The customer and the date
// are required and checked before any statement runs; the seller and the time may be missing and
// are stored as NULL.
int GravarVisita(QSqlDatabase db, const Visita& v, platform::Interlocutor& quem)
{
    if (v.codigoCliente <= 0) {
        quem.alerta(QStringLiteral("Informe o cliente da visita."));
        return 0;
    }
    if (!v.dataChamada.isValid()) {
        quem.alerta(QStringLiteral("Informe a data da visita, por exemplo 10/03/2026."));
        return 0;
    }
    // Shared by the UPDATE and the INSERT, where position n is parameter $n: the visit's number is
    // $8 and the posted flag $9. Names are cut to 100 characters.
    const std::vector<pgdireto::Valor> p{sqlv::N(v.codigoCliente), v.nomeCliente.left(100),
                                         v.codigoVendedor > 0 ? pgdireto::Valor(sqlv::N(v.codigoVendedor)) : std::nullopt,
                                         v.nomeVendedor.left(100), data(v.dataChamada),
                                         v.horaChamada.isValid() ? pgdireto::Valor(v.horaChamada.toString(QStringLiteral("HH:mm:ss")))
                                                                 : std::nullopt,
                                         data(v.ultimaCompra), sqlv::N(v.numero),
                                         v.lancado ? QStringLiteral("S") : QStringLiteral("N")};
    if (v.numero > 0) {
        const auto r = sqlv::Q(db, QStringLiteral("UPDATE ficha_visita SET codigo_cliente = $1::integer, nome_cliente = $2, "
                                                  "codigo_vendedor = $3::integer, nome_vendedor = $4, data_chamada = $5::date, "
                                                  "hora_chamada = $6::time, ultima_compra = $7::date, lancado = $9 WHERE numero = $8::integer"),
                               p);
        // No row touched means the visit was deleted after it was loaded; it is not inserted again
        // under its old number.
        if (r.afetadas == 0) {
            quem.alerta(QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(v.numero));
            return 0;
        }
        return v.numero;
    }
    // Numbers of 0 or less answer false without a query, so it can be called before a number is
    // known.
    const auto existe = [&](int numero) {
        return numero > 0 &&
               !sqlv::Q(db, QStringLiteral("SELECT 1 FROM ficha_visita WHERE numero = $1::integer"), {sqlv::N(numero)}).vazio();
    };
    // the try whose outcome was not known wrote it: saved once
    if (existe(v.reservado)) return v.reservado;
    // in a transaction of its own, so that a visit whose commit's answer was lost is found by its number
    // instead of being told failed and saved a second time
    std::vector<pgdireto::Valor> comNumero = p;
    // Becomes $10. With a reserved number the row takes it; with NULL the COALESCE draws the next
    // one from the sequence.
    comNumero.push_back(v.reservado > 0 ? pgdireto::Valor(sqlv::N(v.reservado)) : std::nullopt);
    int numero = 0;
    // The second function looks the row up by the number the INSERT returned. If the INSERT failed
    // before returning one, numero is still 0 and the answer is false. The condition on $8 lets a
    // row in only for a visit numbered 0.
    funcoes::EmTransacaoConferida(db, [&] {
        const auto r = sqlv::Q(db, QStringLiteral("INSERT INTO ficha_visita (numero, codigo_cliente, nome_cliente, codigo_vendedor, "
                                                  "nome_vendedor, data_chamada, hora_chamada, ultima_compra, lancado) SELECT "
                                                  "COALESCE($10::integer, nextval(pg_get_serial_sequence('ficha_visita', "
                                                  "'numero'))), $1::integer, $2, $3::integer, $4, $5::date, $6::time, "
                                                  "$7::date, $9 WHERE $8::integer = 0 RETURNING numero"),
                               comNumero);
        // Assigned inside the transaction because the check that follows reads it through its
        // capture.
        numero = r.vazio() ? 0 : sqlv::Int(r.linhas[0][0]);
    }, [&] { return existe(numero); });
    return numero;
}

// Draws a number without creating a row; set as a visit's reservado, it becomes the stored number
// on insert. Sequences do not roll back, so a number drawn and not used leaves a gap.
int NumeroNovaVisita(QSqlDatabase db)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT nextval(pg_get_serial_sequence('ficha_visita', 'numero'))"));
    return r.vazio() ? 0 : sqlv::Int(r.linhas[0][0]);
}

// True only when this call removed the row. False covers an unsaved visit, a declined question and
// a visit already gone, and only the last shows an alert.
bool ExcluirVisita(QSqlDatabase db, int numero, platform::Interlocutor& quem)
{
    if (numero <= 0) return false;
    if (!quem.pergunta(QStringLiteral("Deseja realmente excluir a visita nº %1?").arg(numero))) return false;
    if (sqlv::Q(db, QStringLiteral("DELETE FROM ficha_visita WHERE numero = $1::integer"), {sqlv::N(numero)}).afetadas > 0)
        return true;
    // nothing to delete: another station deleted it since it was loaded
    quem.alerta(QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(numero));
    return false;
}

// Saving needs a chosen customer and deleting a stored number. The date is not looked at here, so
// an enabled save can still be refused by GravarVisita.
BotoesVisita EstadoVisita(const Visita& v)
{
    BotoesVisita b;
    b.gravar = v.codigoCliente > 0;
    b.excluir = v.numero > 0;
    return b;
}

// The flags are given by position and follow the member order of ControlesFicha, so reordering
// that struct changes their meaning without a compile error. Nova and Alterando give the same set,
// and Ociosa leaves the members at their defaults.
ControlesFicha ControlesDaFicha(FaseFicha fase)
{
    switch (fase) {
    case FaseFicha::Ociosa: return {};
    case FaseFicha::Nova: return {true, true, false, false, false};
    case FaseFicha::Gravada: return {false, false, false, false, true};
    case FaseFicha::Carregada: return {false, false, true, true, true};
    case FaseFicha::Alterando: return {true, true, false, false, false};
    }
    // Reached only by a value outside the listed phases, which is treated like Ociosa.
    return {};
}

// Returns nullptr when the visit does not exist. The customer's and seller's names come from the
// visit as saved, while address, phone and trade name are read from the customer's current record.
std::unique_ptr<report::Relatorio> MontarFichaVisita(QSqlDatabase db, int numero)
{
    using namespace report;
    using orders::pagina::U;
    const std::optional<Visita> v = LerVisita(db, numero);
    if (!v) return nullptr;
    const auto c = sqlv::Q(db, QStringLiteral("SELECT COALESCE(telefone, ''), COALESCE(endereco, ''), COALESCE(numero, ''), "
                                              "COALESCE(bairro, ''), COALESCE(nome_cidade, ''), COALESCE(fantasia, '') FROM "
                                              "clientes WHERE codigo = $1::integer"),
                           {sqlv::N(v->codigoCliente)});
    // Takes the column's position in the SELECT above, from 0 for the phone to 5 for the trade
    // name. A customer no longer registered gives blanks, so the sheet still prints.
    const auto cliente = [&](size_t i) { return c.vazio() ? QString() : sqlv::Txt(c.linhas[0][i]).trimmed(); };
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    const QString empresa = nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed();
    const ImagensLoja imagens = LerImagensLoja();

    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Ficha de Visita %1").arg(numero);
    r->papel = Papel::a4();
    // One record holding the visit's number, as the data for the single detail band.
    auto linha = std::make_shared<VisaoDados>(QStringList{QStringLiteral("numero")});
    linha->adicionar({numero});
    r->setDados(linha);
    r->setParametro(QStringLiteral("pEmpresa"), empresa);
    r->setParametro(QStringLiteral("pLogo"), imagens.logo);
    const Fonte n10 = Fonte::arial(10, true), f10 = Fonte::arial(10), n14 = Fonte::arial(14, true);
    Banda& b = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("BFicha"), mm(150));
    b.texto(QStringLiteral("Empresa"), QRectF(0, 0, mm(200), mm(7)), empresa, n14, Alinhamento::Centro);
    const QImage logo = orders::pagina::Imagem(imagens.logo);
    // Without a readable logo the space stays blank; the items below have fixed positions and do
    // not move up.
    if (!logo.isNull()) b.imagem(QStringLiteral("Logo"), QRectF(mm(80), mm(8), mm(40), mm(20)), logo);
    b.texto(QStringLiteral("Titulo"), QRectF(0, mm(30), mm(200), mm(8)), QStringLiteral("FICHA DE VISITA"), n14, Alinhamento::Centro);
    const QString ultima = v->ultimaCompra.isValid() ? v->ultimaCompra.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const std::vector<std::pair<QString, QString>> linhas{
        {QStringLiteral("Vendedor:"), v->nomeVendedor.trimmed()},
        {QStringLiteral("Data Chamada:"), v->dataChamada.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("Hora Chamada:"), v->horaChamada.toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("Cliente:"), v->nomeCliente.trimmed() + QStringLiteral(" - ") + QString::number(v->codigoCliente)},
        {QStringLiteral("Nome Fantasia:"), cliente(5)},
        {U("Endereço:"), cliente(1)},
        {U("Número:"), cliente(2)},
        {QStringLiteral("Bairro:"), cliente(3)},
        {QStringLiteral("Cidade:"), cliente(4)},
        {QStringLiteral("Telefone:"), cliente(0)},
        {U("Número Visita:"), QString::number(numero)},
        {QStringLiteral("Ultima Compra:"), ultima}};
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Rows are 7.5 mm apart, with 5 mm extra from the customer row on: row 2 is at 57, row 3
        // at 69.5 and row 11 at 129.5. That last row ends at 134.5, just above the signature line
        // at 138, so a thirteenth row would run into it.
        const double y = 42 + 7.5 * double(i) + (i >= 3 ? 5 : 0);
        b.texto(QStringLiteral("Leg%1").arg(i), QRectF(mm(10), mm(y), mm(35), mm(5)), linhas[i].first, n10);
        b.texto(QStringLiteral("Dt%1").arg(i), QRectF(mm(45), mm(y), mm(150), mm(5)), linhas[i].second, f10);
    }
    b.linha(QStringLiteral("LinhaAssinatura"), QPointF(mm(50), mm(138)), QPointF(mm(150), mm(138)), 0.5);
    b.texto(QStringLiteral("Assinatura"), QRectF(mm(50), mm(139), mm(100), mm(5)), QStringLiteral("ASSINATURA"), n10, Alinhamento::Centro);
    return r;
}

// A missing visit gives an alert, and a failure while building or printing an error message; both
// return false, and no standard exception reaches the caller.
bool ImprimirFichaVisita(QSqlDatabase db, int numero, platform::Interlocutor& quem)
{
    try {
        auto r = MontarFichaVisita(db, numero);
        if (!r) {
            quem.alerta(QStringLiteral("Selecione uma visita gravada para imprimir."));
            return false;
        }
        report::ConfiguracaoSaida saida;
        const report::ResultadoSaida s = report::executar(*r, saida);
        // An error reported in the result is thrown so that it takes the same path as one raised
        // while building the sheet.
        if (!s.erro.isEmpty()) throw Exception(s.erro);
        // Can be false without an error, in which case no message is shown here.
        return s.executado;
    } catch (const std::exception& e) {
        quem.erro(QStringLiteral("Ocorreu um erro no momento de imprimir a ficha de visita. Erro: ") +
                  funcoes::MensagemErroUsuario(e));
        return false;
    }
}

}  // namespace orders::servico
