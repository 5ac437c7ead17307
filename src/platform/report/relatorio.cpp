/*
 * Holds a report's rows, bands and parameters in memory and measures whether fixed text fits its
 * box; no page is laid out here. A view either keeps all the rows it was given or slides a window
 * over a batch source, and reads through const methods may move that window. Bands are created by
 * their report, whose back pointer lets them resolve fields and parameters when an item is
 * declared, so rows and parameters come before the items that use them. The fitting helpers at the
 * end share a single line cutter, so a caption is checked with the same cuts that wrapping makes.
 */
#include "relatorio.h"

#include "expressao.h"

#include "platform/decimal.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace report {

// ---------------------------------------------------------------- data views

namespace {

// PostgreSQL's type of NUMERIC columns, as the driver reports it for a field.
constexpr int kTipoNumericPostgres = 1700;

// A NUMERIC value as the report's exact decimal: the driver hands it as text under the high
// precision policy (as a double when the caller's query read it before that policy applied).
QVariant decimalExatoDe(const QVariant& v)
{
    // A null stays a null rather than becoming zero, and text that does not parse as a decimal is
    // handed back unchanged.
    if (!v.isValid() || v.isNull()) return v;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        const Decimal d = Decimal::fromString(v.toString(), &ok);
        return ok ? QVariant::fromValue(d) : v;
    }
    if (v.typeId() == QMetaType::Double) return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
    return v;
}

}  // namespace

void PrepararConsultaExata(QSqlQuery& consulta) { consulta.setNumericalPrecisionPolicy(QSql::HighPrecision); }

std::shared_ptr<VisaoDados> VisaoDados::daConsulta(QSqlQuery& consulta)
{
    // The driver converts each value when it is read: from here NUMERIC comes as its text.
    PrepararConsultaExata(consulta);
    // The record is read once, before the rows: it gives the names and marks which columns need
    // the exact conversion, so the loop below tests a flag per column instead of a type per value.
    const QSqlRecord rec = consulta.record();
    QStringList campos;
    std::vector<bool> exatos;
    for (int i = 0; i < rec.count(); ++i) {
        campos << rec.fieldName(i);
        exatos.push_back(rec.field(i).typeID() == kTipoNumericPostgres);
    }
    auto v = std::make_shared<VisaoDados>(campos);
    while (consulta.next()) {
        QVector<QVariant> linha(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            linha[i] = exatos[size_t(i)] ? decimalExatoDe(consulta.value(i)) : consulta.value(i);
        v->adicionar(std::move(linha));
    }
    return v;
}

// The source must not be null. The first batch is read right here, so an empty source is known at
// once (total_ 0), while a source with rows leaves total_ at -1 until its end is reached.
VisaoDados::VisaoDados(std::unique_ptr<FonteLinhas> fonte) : fonte_(std::move(fonte))
{
    campos_ = fonte_->campos();
    if (!fonte_->proximoLote(linhas_)) {
        fim_ = true;
        total_ = 0;
    }
}

// Moves the window so that row i is held, if it exists. Held rows are numbered base_ to base_ +
// size - 1. Const, yet it may discard rows and read the source, which is why the members it
// touches are mutable.
bool VisaoDados::disponivel(int i) const
{
    if (i < 0) return false;
    if (!fonte_) return i < int(linhas_.size());
    if (i < base_ || liberada_) {
        // behind the batch held: from the start again
        fonte_->reiniciar();
        // total_ is kept on a plain rewind, since the count was already learned; liberar() is what
        // forgets it.
        linhas_.clear();
        base_ = 0;
        fim_ = false;
        liberada_ = false;
        if (!fonte_->proximoLote(linhas_)) fim_ = true;
    }
    // Example with batches of 100: rows 0 to 99 are held and row 100 is asked for. Row 99 stays as
    // linhas_[0], base_ becomes 99, and the new batch is appended behind it, so row 100 sits at
    // index 1. The loop goes on for as many batches as i needs.
    while (i >= base_ + int(linhas_.size()) && !fim_) {
        // the source's last rows are held: later passes read them here
        if (fonte_->esgotada()) {
            fim_ = true;
            break;
        }
        // the last row stays: the layout compares each row with the one before it
        if (linhas_.size() > 1) {
            base_ += int(linhas_.size()) - 1;
            linhas_.erase(linhas_.begin(), linhas_.end() - 1);
        }
        if (!fonte_->proximoLote(linhas_)) fim_ = true;
    }
    // The first arrival at the end fixes the count; the row carried over from the previous batch
    // is included once, because base_ already points at it.
    if (fim_ && total_ < 0) total_ = base_ + int(linhas_.size());
    return i < base_ + int(linhas_.size());
}

// Does nothing for a view filled with adicionar(), whose rows could not be read again. The column
// names remain, so indice() still answers; the next request for a row restarts the source through
// disponivel().
void VisaoDados::liberar()
{
    if (!fonte_ || liberada_) return;
    fonte_->liberar();
    linhas_.clear();
    linhas_.shrink_to_fit();
    base_ = 0;
    fim_ = false;
    total_ = -1;  // run again: its rows of then
    liberada_ = true;
}

// For a batch source, asks again and again for the row just past those held, which pulls one batch
// after another until total_ is set. Afterwards the window is at the end, so going back to row 0
// of a result longer than the rows held reads the source again.
int VisaoDados::quantidade() const
{
    if (!fonte_) return int(linhas_.size());
    while (total_ < 0) disponivel(base_ + int(linhas_.size()));
    return total_;
}

// The reference points into the held batch. A later call that moves the window (disponivel, linha,
// valor, quantidade or liberar) can invalidate it, so copy the row to keep it across reads.
const QVector<QVariant>& VisaoDados::linha(int i) const
{
    if (!disponivel(i)) throw ErroRelatorio(QStringLiteral("Linha %1 fora dos dados do relatório").arg(i));
    return linhas_[size_t(i - base_)];
}

int VisaoDados::indice(const QString& campo) const
{
    // An exact match wins over one that differs in case, so columns "Nome" and "NOME" can both be
    // reached; among equal names the first column is taken.
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i] == campo) return i;
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Unlike linha(), an unknown field or a missing row gives an invalid QVariant instead of an
// exception. disponivel() has to run before base_ is used, as it may change it; a row shorter than
// the column list also gives an invalid value.
QVariant VisaoDados::valor(int linha, const QString& campo) const
{
    const int c = indice(campo);
    if (c < 0 || !disponivel(linha)) return QVariant();
    return linhas_[size_t(linha - base_)].value(c);
}

// ---------------------------------------------------------------- bands

const VisaoDados* Banda::visao() const
{
    // A band's own rows take precedence over the report's master rows.
    if (dados) return dados.get();
    return relatorio_ ? relatorio_->dados().get() : nullptr;
}

// Validates the item against the rows and parameters known at this moment, then stores it. The
// expression is compiled here, so changing expressao on the returned item does not recompile it.
// The reference points into a vector: adding another item to the band may invalidate it, so finish
// setting properties first.
Item& Banda::adicionar(Item item)
{
    if (!relatorio_) throw ErroRelatorio(QStringLiteral("Banda sem relatório"));
    const VisaoDados* propria = visao();
    // Master fields are accepted even when the band has rows of its own.
    const VisaoDados* mestre = relatorio_->dados().get();
    auto temCampo = [&](const QString& c) {
        return (propria && propria->indice(c) >= 0) || (mestre && mestre->indice(c) >= 0);
    };
    QString fonte;
    if (item.tipo == TipoItem::Total) {
        fonte = item.expressao;
        // A count over "*" names no field, and an empty name is let through as well; neither is
        // looked up.
        if (!fonte.isEmpty() && !(item.agregado == Agregado::Contagem && fonte == QLatin1String("*"))) {
            // the total's field belongs to its controlling band's rows
            const Banda* controle = item.bandaControle.isEmpty() ? nullptr : relatorio_->banda(item.bandaControle);
            const VisaoDados* v = controle ? controle->visao() : nullptr;
            if (!temCampo(fonte) && !(v && v->indice(fonte) >= 0)) {
                // total() leaves bandaControle empty, and callers can set it only after the item
                // is returned. So the field is also accepted when a detail or sub-detail band
                // declared so far has it.
                bool achou = false;
                for (const auto& b : relatorio_->bandas())
                    if ((b->papel == PapelBanda::Detalhe || b->papel == PapelBanda::SubDetalhe) && b->visao()
                        && b->visao()->indice(fonte) >= 0) achou = true;
                if (!achou) throw ErroRelatorio(QStringLiteral("Total \"%1\": campo desconhecido \"%2\"").arg(item.nome, fonte));
            }
        }
    } else if (!item.expressao.isEmpty()) {
        // Totals never get here: their expressao holds a bare field name and is not compiled.
        item.compilada = Expressao::compilar(item.expressao, temCampo, *relatorio_);
    }
    if (!item.campoImagem.isEmpty() && !temCampo(item.campoImagem))
        throw ErroRelatorio(QStringLiteral("Imagem \"%1\": campo desconhecido \"%2\"").arg(item.nome, item.campoImagem));
    itens_.push_back(std::move(item));
    return itens_.back();
}

namespace {

Item novoItem(TipoItem tipo, const QString& nome, const QRectF& ret)
{
    Item i;
    i.tipo = tipo;
    i.nome = nome;
    i.ret = ret;
    return i;
}

}  // namespace

Item& Banda::texto(const QString& nome, const QRectF& ret, const QString& texto, const Fonte& f, Alinhamento a)
{
    Item i = novoItem(TipoItem::Texto, nome, ret);
    i.texto = texto; i.fonte = f; i.alinhamento = a;
    return adicionar(std::move(i));
}

Item& Banda::campo(const QString& nome, const QRectF& ret, const QString& expressao, const Fonte& f, Alinhamento a,
                   const QString& mascara)
{
    Item i = novoItem(TipoItem::Texto, nome, ret);
    i.expressao = expressao; i.fonte = f; i.alinhamento = a; i.mascara = mascara;
    return adicionar(std::move(i));
}

Item& Banda::memo(const QString& nome, const QRectF& ret, const QString& expressaoOuTexto, const Fonte& f, bool ehExpressao)
{
    Item i = novoItem(TipoItem::Memo, nome, ret);
    // The text goes either to expressao, which adicionar() compiles, or to texto, which is printed
    // as fixed text and never checked for fields.
    i.fonte = f; i.quebraLinha = true;
    (ehExpressao ? i.expressao : i.texto) = expressaoOuTexto;
    return adicionar(std::move(i));
}

Item& Banda::total(const QString& nome, const QRectF& ret, Agregado a, const QString& campo, const QString& mascara,
                   const Fonte& f, Alinhamento al)
{
    Item i = novoItem(TipoItem::Total, nome, ret);
    i.agregado = a; i.expressao = campo; i.mascara = mascara; i.fonte = f; i.alinhamento = al;
    return adicionar(std::move(i));
}

Item& Banda::linha(const QString& nome, const QPointF& de, const QPointF& ate, double espessura)
{
    // The rectangle carries the two end points, not a normalized box: from (10, 20) to (5, 20) its
    // width is -5. Normalizing it would lose the direction of a slanted line.
    Item i = novoItem(TipoItem::Linha, nome, QRectF(de, ate));
    i.espessura = espessura;
    return adicionar(std::move(i));
}

Item& Banda::retangulo(const QString& nome, const QRectF& ret, double espessura, const QColor& fundo)
{
    Item i = novoItem(TipoItem::Retangulo, nome, ret);
    i.espessura = espessura; i.fundo = fundo;
    return adicionar(std::move(i));
}

Item& Banda::imagem(const QString& nome, const QRectF& ret, const QImage& img, AjusteImagem a)
{
    Item i = novoItem(TipoItem::Imagem, nome, ret);
    i.imagem = img; i.ajuste = a;
    return adicionar(std::move(i));
}

Item& Banda::codigoBarras(const QString& nome, const QRectF& ret, TipoCodigoBarras t, const QString& expressao)
{
    Item i = novoItem(TipoItem::CodigoBarras, nome, ret);
    i.codigo = t; i.expressao = expressao;
    return adicionar(std::move(i));
}

Item& Banda::qrCode(const QString& nome, const QRectF& ret, const QString& expressao, const QString& codificacao, NivelQR nivel)
{
    Item i = novoItem(TipoItem::QRCode, nome, ret);
    i.expressao = expressao; i.codificacao = codificacao; i.nivel = nivel;
    return adicionar(std::move(i));
}

// The first item with that exact name, or null. The pointer is subject to the same invalidation as
// the reference from adicionar().
Item* Banda::item(const QString& nome)
{
    for (Item& i : itens_)
        if (i.nome == nome) return &i;
    return nullptr;
}

// ---------------------------------------------------------------- paper

Papel Papel::a4(bool paisagem)
{
    Papel p;
    p.tamanhoMm = paisagem ? QSizeF(297, 210) : QSizeF(210, 297);
    return p;
}

Papel Papel::carta()
{
    Papel p;
    p.tamanhoMm = QSizeF(215.9, 279.4);
    // the printable region of the common office printers on Letter
    p.margens(6.35, 6.35, 6.35, 6.35);
    return p;
}

Papel Papel::a5(bool paisagem)
{
    Papel p;
    p.tamanhoMm = paisagem ? QSizeF(210, 148) : QSizeF(148, 210);
    return p;
}

Papel Papel::personalizado(double larguraMm, double alturaMm)
{
    Papel p;
    p.tamanhoMm = QSizeF(larguraMm, alturaMm);
    return p;
}

Papel Papel::bobina(double larguraMm)
{
    Papel p;
    p.tamanhoMm = QSizeF(larguraMm, 5080);
    p.rolo = true;
    p.margens(2, 2, 2, 2);
    return p;
}

// ---------------------------------------------------------------- report

Relatorio::Relatorio() = default;

// A value already present is kept, so the order of the calls does not matter: setParametro("Ano",
// "2024") followed by declararParametro("ano", "2000") leaves "2024".
void Relatorio::declararParametro(const QString& nome, const QString& valor)
{
    const QString k = nome.toUpper();
    if (!parametros_.contains(k)) parametros_.insert(k, valor);
}

void Relatorio::setParametro(const QString& nome, const QString& valor)
{
    parametros_.insert(nome.toUpper(), valor);
}

bool Relatorio::temParametro(const QString& nome) const
{
    return parametros_.contains(nome.toUpper());
}

// An undeclared name gives an empty string, just like a parameter declared without a value;
// temParametro() tells them apart.
QString Relatorio::parametro(const QString& nome) const
{
    return parametros_.value(nome.toUpper());
}

// Bands are held by pointer, so the returned reference stays valid as more are added. The back
// pointer set here is what adicionar() on the band requires, and it relies on the report not being
// copyable.
Banda& Relatorio::adicionarBanda(PapelBanda papel, const QString& nome, double altura)
{
    auto b = std::make_unique<Banda>();
    b->papel = papel;
    b->nome = nome;
    b->altura = altura;
    b->relatorio_ = this;
    bandas_.push_back(std::move(b));
    return *bandas_.back();
}

Banda* Relatorio::banda(const QString& nome)
{
    for (auto& b : bandas_)
        if (b->nome == nome) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------- text cutting

namespace {

// The longest head of a line (no CR or LF in it) that fits the width. Widths grow with the length,
// so the search doubles from a length that surely fits and then bisects: a line of L characters
// costs O(L log L) measures of at most 2L characters, whatever follows it in the text.
qsizetype cabecaQueCabe(QStringView linha, const Fonte& f, double largura)
{
    const qsizetype n = linha.size();
    if (n == 0) return 0;
    auto cabe = [&](qsizetype k) { return larguraTexto(linha.left(k).toString(), f) <= largura; };
    const double maior = larguraMaximaCaractere(f);
    // Example: width 200 and widest character 10 start the probe at 20. If 20 and 40 fit and 80
    // does not, the bisection runs between 40 and 80. The clamp keeps the probe from being 0 or
    // passing the end of the line.
    qsizetype prova = maior > 0 ? qsizetype(largura / maior) : 1;
    prova = std::clamp<qsizetype>(prova, 1, n);
    qsizetype lo = 0, hi = n + 1;  // lo fits; hi does not (n + 1: not known)
    while (true) {
        if (cabe(prova)) {
            lo = prova;
            if (prova == n) return n;
            prova = std::min(n, prova * 2);
        } else {
            hi = prova;
            break;
        }
    }
    // lo is a length that fits (or 0) and hi one that does not; they close in until adjacent. A
    // result of 0 means not even the first character fits.
    while (hi - lo > 1) {
        const qsizetype meio = lo + (hi - lo) / 2;
        if (cabe(meio)) lo = meio; else hi = meio;
    }
    return lo;
}

// One line of the text from `inicio`: where the line ends and where the rest starts. `quebra` is
// the position of the first CR or LF at or after `inicio` (the text's size when none).
struct CorteEm {
    qsizetype fim;
    qsizetype resto;
};

CorteEm cortarEm(QStringView texto, qsizetype inicio, qsizetype quebra, const Fonte& f, double largura)
{
    auto restoApos = [&](qsizetype pos) {
        // drop one line break (CR LF counts as one) or one blank
        if (pos < texto.size() && texto[pos] == u'\r') { ++pos; if (pos < texto.size() && texto[pos] == u'\n') ++pos; }
        else if (pos < texto.size() && (texto[pos] == u'\n' || texto[pos] == u' ')) ++pos;
        return pos;
    };
    const QStringView cabeca = texto.mid(inicio, quebra - inicio);
    const qsizetype lo = cabecaQueCabe(cabeca, f, largura);
    // Also covers an empty line: nothing to fit equals nothing left, so a blank line is returned
    // as such and its break is consumed.
    if (lo == cabeca.size()) return {quebra, restoApos(quebra)};
    qsizetype corte = -1;
    // The search starts at lo itself, since the blank may sit right after the head that fits: "abc
    // def" in a width for three characters has lo = 3, cuts at 3 and leaves "def". It stops before
    // index 0, as a cut at a leading blank would give an empty line.
    for (qsizetype i = lo; i > 0; --i)
        if (i < cabeca.size() && cabeca[i] == u' ') { corte = i; break; }
    if (corte > 0) return {inicio + corte, restoApos(inicio + corte)};
    const qsizetype n = std::max<qsizetype>(1, lo);  // at least one character, or nothing ever advances
    // A cut inside a word drops no character.
    return {inicio + n, inicio + n};
}

qsizetype proximaQuebra(QStringView texto, qsizetype de)
{
    for (qsizetype i = de; i < texto.size(); ++i)
        if (texto[i] == u'\r' || texto[i] == u'\n') return i;
    return texto.size();
}

}  // namespace

Corte cortarTexto(const QString& texto, const Fonte& f, double largura)
{
    const CorteEm c = cortarEm(texto, 0, proximaQuebra(texto, 0), f, largura);
    return {texto.left(c.fim), texto.mid(c.resto)};
}

QStringList quebrarLinhas(QStringView texto, const Fonte& f, double largura, qsizetype maximo)
{
    // the next line break is found once for all the lines before it: linear in the text's length
    QStringList linhas;
    // quebra starts behind pos to force the first search, and is searched again only once pos has
    // passed it. A final line break adds no empty line: "a" plus one break gives one line, "a"
    // plus two breaks gives "a" and an empty one.
    qsizetype pos = 0, quebra = -1;
    while (pos < texto.size() && (maximo < 0 || linhas.size() < maximo)) {
        if (quebra < pos) quebra = proximaQuebra(texto, pos);
        const CorteEm c = cortarEm(texto, pos, quebra, f, largura);
        linhas << texto.mid(pos, c.fim - pos).toString();
        if (c.resto <= pos) break;
        pos = c.resto;
    }
    return linhas;
}

QStringList quebrarLinhas(const QString& texto, const Fonte& f, double largura, qsizetype maximo)
{
    return quebrarLinhas(QStringView(texto), f, largura, maximo);
}

namespace {

bool textoFixo(const Item& it)
{
    // Items with an expression are left out because their text is unknown until a row is read, and
    // those with autoLargura because their box follows the text.
    return (it.tipo == TipoItem::Texto || it.tipo == TipoItem::Memo) && it.expressao.isEmpty() && !it.texto.trimmed().isEmpty()
           && !it.autoLargura && it.visivel;
}

bool cabeNaCaixa(const QString& texto, const Fonte& f, const QRectF& caixa, bool quebra, bool cresce, int rotacao)
{
    // Text turned by 90 runs along the box's height, so the two sides swap roles.
    const double largura = rotacao == 90 ? caixa.height() : caixa.width();
    const double altura = rotacao == 90 ? caixa.width() : caixa.height();
    // On a single line only the width is tested, not the height. The small tolerance absorbs
    // rounding in the measures.
    if (!quebra) return larguraTexto(texto, f) <= largura + 1e-6;
    const QStringList linhas = quebrarLinhas(texto, f, largura);
    // Height 30 with lines of 14 holds floor(2.14) = 2 lines, so three fail. One line is allowed
    // even in a box lower than the line; a growing memo has no limit.
    if (!cresce && double(linhas.size()) > std::max(1.0, std::floor(altura / alturaLinha(f) + 1e-6))) return false;
    // a line cut inside a word shows a word broken in two
    return linhas.join(QLatin1Char(' ')).simplified() == texto.simplified();
}

}  // namespace

bool textoCabe(const Item& item)
{
    // Items outside the check count as fitting, so callers can pass items of any type.
    if (!textoFixo(item)) return true;
    const bool quebra = item.tipo == TipoItem::Memo || item.quebraLinha;
    return cabeNaCaixa(item.texto, item.fonte, item.ret, quebra, item.tipo == TipoItem::Memo && item.cresce, item.rotacao);
}

std::vector<TextoCortado> textosQueNaoCabem(const Relatorio& relatorio)
{
    std::vector<TextoCortado> r;
    // The chain is followed through proximo, and the entries come out in report, band and item
    // order.
    for (const Relatorio* atual = &relatorio; atual; atual = atual->proximo.get())
        for (const auto& b : atual->bandas())
            for (const Item& it : b->itens())
                if (!textoCabe(it)) r.push_back({b->nome, it.nome, it.texto});
    return r;
}

bool ajustarTexto(Item& item, double menorPontos)
{
    if (!textoFixo(item) || textoCabe(item)) return true;
    const bool memo = item.tipo == TipoItem::Memo;
    const bool cresce = memo && item.cresce;
    const auto cabe = [&](const Fonte& f, bool quebra) {
        return cabeNaCaixa(item.texto, f, item.ret, quebra, cresce, item.rotacao);
    };
    // Writes the accepted font to the item. A memo's quebraLinha is left alone, since memos wrap
    // regardless.
    const auto usar = [&](const Fonte& f, bool quebra) {
        item.fonte = f;
        if (!memo) item.quebraLinha = quebra;
        return true;
    };
    // The attempts work on a copy; the item keeps its own font until usar() is called.
    Fonte f = item.fonte;
    // wrapped, when the box holds more than one line of it
    if (!memo && cabe(f, true)) return usar(f, true);
    // the narrow face exists for the sans family only; the others shrink in their own
    if (familiaReal(f.familia) == familiaReal(QStringLiteral("Arial"))) f.familia = QStringLiteral("Arial Narrow");
    // At each size one line is tried before wrapping, so a caption stays on one line where it can;
    // a memo is only tried wrapped.
    for (;;) {
        if (cabe(f, memo)) return usar(f, memo);
        if (!memo && cabe(f, true)) return usar(f, true);
        // Fonts sized in pixels are stepped in points too: 16 pixels are 12 points, and the next
        // try is 11.5 points, or about 15.33 pixels. The unit the font was declared in is kept.
        const double pontos = f.pixels > 0 ? f.pixels * 72.0 / 96.0 : f.pontos;
        // Tests the next size before taking it: with a minimum of 6, a font at 6.5 still goes down
        // to 6, and at 6 the loop ends because 5.5 is too small. The margin covers rounding from
        // the pixel conversion.
        if (pontos - 0.5 < menorPontos - 1e-9) break;
        if (f.pixels > 0) f.pixels = (pontos - 0.5) * 96.0 / 72.0;
        else f.pontos = pontos - 0.5;
    }
    // Nothing fitted: the last font tried stays, and an item other than a memo ends on one line
    // even if it was declared wrapped.
    usar(f, false);
    return false;
}

}  // namespace report
