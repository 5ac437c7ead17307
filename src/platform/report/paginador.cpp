// The paginator: walks the bands of a report over its rows and places them on pages of the model.
#include "expressao.h"
#include "mascara.h"
#include "relatorio.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace report {

namespace {

constexpr double kLimitePdfMm = 5080.0;  // the longest page a PDF holds (200 inches)

using Acumulador = Totalizador;

// An item whose text depends on the page total, noted when it is placed so resolverAdiados can
// rebuild it. Box and alignment are kept here because the primitive does not record the alignment
// and its own box may have been fitted to the first text.
struct Adiado {
    size_t pagina;                  // in the kept document (or the page in progress)
    size_t indice;
    std::shared_ptr<const Expressao> expressao;
    QString mascara;
    Alinhamento alinhamento;
    QRectF ret;
    int numero;
};

// Raised when the last page asked for is handed over: the layout stops there.
struct Parada {};

// Where a report's pages go. `primeira` is the page (0-based over the chain) where this report
// starts; pages in [guardarDe, guardarAte] are laid out and handed over, the others only counted
// (no primitive made). With `total` known (a first pass counted the pages) each page leaves
// finished; else "page n of m" items wait in `documento`, resolved at the end.
struct Destinacao {
    const ReceptorPaginas* receptor = nullptr;
    Documento* documento = nullptr;   // every page kept here (the one-pass layout)
    int primeira = 0;
    int guardarDe = 0;
    int guardarAte = std::numeric_limits<int>::max();
    int total = -1;
    bool antesGerar = true;
    const std::function<void(int)>* progresso = nullptr;
    int* contador = nullptr;
};

// Lays out one report of the chain. executar walks the rows and gives each band to imprimir, which
// checks the page rules, breaks pages, measures with medir and draws through emitir. novaPagina
// closes the page in progress through fecharPagina, which prints the footers and calls entregar.
// Counted pages go through the same measuring and breaking, so they fall exactly as laid-out ones
// would; only the primitives are left out. Made for a single run: page number, totals and position
// are never reset.
class Paginador {
public:
    Paginador(Relatorio& r, int indice, const Destinacao& d) : r_(r), indice_(indice), d_(d)
    {
        // The moment is read once, so the expressions on every page of the report see the same
        // date and time.
        agora_ = r.agora();
    }

    void executar();
    int paginas() const { return numero_; }

private:
    Relatorio& r_;
    int indice_;
    Destinacao d_;
    QDateTime agora_;

    // Where this report's pages begin in the shared document; resolverAdiados sets the total from
    // here on and leaves the earlier reports of the chain alone.
    size_t primeiraPagina_ = 0;
    PaginaModelo pagina_;
    // Points to pagina_ or to the last page of the document. Adding a page may move that vector's
    // elements, so novaPagina closes the old page first and sets this pointer again right after
    // adding.
    PaginaModelo* pg_ = nullptr;
    bool guardar_ = false;          // this page is laid out (else only counted)
    int numero_ = 0;
    Papel papel_;
    QRectF regiao_;
    // y_ is the next free height on the page and limite_ the height where the page footers begin,
    // both in layout units from the top of the sheet.
    double y_ = 0;
    double limite_ = 0;
    bool colunasImpressas_ = false;
    bool forcarNovaPagina_ = false;
    bool corpoNaPagina_ = false;    // a detail, sub-detail or group band printed on this page
    bool emDetalhe_ = false;
    // columns of the detail in progress
    const Banda* bandaColunas_ = nullptr;
    int coluna_ = 0;
    double alturaColuna_ = 0;
    bool primeiraPosicaoUsada_ = false;

    const Banda* mestre_ = nullptr;
    const VisaoDados* visaoMestre_ = nullptr;
    int linhaMestre_ = -1;
    // the row of the band being printed
    const VisaoDados* visaoAtual_ = nullptr;
    int linhaAtual_ = -1;

    // Keyed by the item's address, so the bands' items must stay where they are in memory during
    // the run.
    QHash<const Item*, Acumulador> acumuladores_;
    std::vector<Adiado> adiados_;

    // Looks in the current row first, so a sub-detail's own column hides a master column of the
    // same name; a name it lacks is read from the master row. Before the first row linhaMestre_ is
    // -1 and row 0 is used, which lets the title and the first page header show fields.
    QVariant campo(const QString& nome) const
    {
        if (visaoAtual_ && visaoAtual_->disponivel(linhaAtual_)) {
            const int c = visaoAtual_->indice(nome);
            if (c >= 0) return visaoAtual_->linha(linhaAtual_).value(c);
        }
        if (visaoMestre_) return visaoMestre_->valor(std::max(0, linhaMestre_), nome);
        return QVariant();
    }

    std::function<QVariant(const QString&)> funcaoCampo() const
    {
        return [this](const QString& n) { return campo(n); };
    }

    // Depends on numero_, and is asked several times for one page: when footer or column heights
    // are summed and again when the band prints. A custom rule must therefore give the same answer
    // for the same page number, or the space reserved will not match what is printed.
    bool regraPermite(const Banda& b) const
    {
        if (!b.visivel) return false;
        if (b.regra == RegraPagina::SomentePrimeira && numero_ != 1) return false;
        if (b.regra == RegraPagina::APartirDaSegunda && numero_ < 2) return false;
        if (b.regraPersonalizada && !b.regraPersonalizada(EstadoPagina{numero_})) return false;
        return true;
    }

    double topoUtil_ = 0;
    double alturaColunas() const
    {
        double h = 0;
        for (const auto& b : r_.bandas())
            if (b->papel == PapelBanda::CabecalhoColunas && regraPermite(*b)) h += b->altura;
        return h;
    }

    double alturaRodapes() const
    {
        double h = 0;
        for (const auto& b : r_.bandas())
            if (b->papel == PapelBanda::RodapePagina && regraPermite(*b)) h += b->altura;
        return h;
    }

    void novaPagina();
    void fecharPagina();
    void fecharLinhaDeColunas();
    bool imprimir(const Banda& b, bool podeQuebrar = true);
    // memo lines of the band's growing memo
    struct Crescimento {
        const Item* memo = nullptr;
        QStringList linhas;
        double alturaLinha = 0;
        double altura = 0;
    };
    Crescimento medir(const Banda& b);
    // `c`: the band's measure, whose memo lines are not laid out again; `deslocamento`: how far the
    // band grew, which moves what lies below its growing memo.
    void emitir(const Banda& b, double x0, double y0, int primeiraLinhaMemo, int ultimaLinhaMemo, bool soMemo,
                const Crescimento* c = nullptr, double deslocamento = 0);
    void emitirItem(const Banda& b, const Item& it, double x0, double y0, int primeiraLinhaMemo, int ultimaLinhaMemo,
                    const QStringList* linhasProntas);
    QString textoItem(const Item& it, QColor& cor, QColor& fundo, bool& visivel);
    void acumular(const Banda& b);
    void zerar(const Banda& b);
    void colunasSeNecessario();
    void entregar();
    void resolverAdiados(int total);
    Primitiva texto(const Banda& b, const Item& it, const QString& t, const QRectF& caixa, const QColor& cor) const;
};

// The order matters: the old page closes while numero_, papel_ and limite_ are still its own, then
// the number goes up, because paper, footer rules and the test of whether to keep the page all
// depend on it.
void Paginador::novaPagina()
{
    if (pg_) fecharPagina();
    ++numero_;
    papel_ = r_.papelDaPagina ? r_.papelDaPagina(numero_) : r_.papel;
    // Position over the whole chain, counted from 0: with primeira 3, this report's page 1 is
    // global page 3, the fourth of the chain.
    const int global = d_.primeira + numero_ - 1;
    guardar_ = global >= d_.guardarDe && global <= d_.guardarAte;
    if (d_.documento && guardar_) {
        d_.documento->paginas.emplace_back();
        pg_ = &d_.documento->paginas.back();
    } else {
        pagina_ = PaginaModelo();
        pg_ = &pagina_;
    }
    pg_->numero = numero_;
    pg_->relatorio = indice_;
    pg_->tamanhoMm = papel_.tamanhoMm;
    regiao_ = QRectF(mm(papel_.margemEsquerda), mm(papel_.margemSuperior),
                     mm(papel_.tamanhoMm.width() - papel_.margemEsquerda - papel_.margemDireita),
                     mm(papel_.tamanhoMm.height() - papel_.margemSuperior - papel_.margemInferior));
    pg_->regiao = regiao_;
    y_ = regiao_.top();
    // Footer space is taken off before any band prints, so the body stops where the footers start.
    limite_ = regiao_.bottom() - alturaRodapes();
    colunasImpressas_ = false;
    corpoNaPagina_ = false;
    coluna_ = 0;
    bandaColunas_ = nullptr;
    // Page headers may not break: a break here would call novaPagina again from inside itself.
    for (const auto& b : r_.bandas())
        if (b->papel == PapelBanda::CabecalhoPagina) imprimir(*b, false);
    if (numero_ == 1)
        for (const auto& b : r_.bandas())
            if (b->papel == PapelBanda::Titulo) imprimir(*b, true);
    // Top of the body area after headers and title; imprimir uses it to judge whether a band would
    // fit on a page of its own.
    topoUtil_ = y_;
    if (guardar_ && d_.contador) {
        ++*d_.contador;
        if (d_.progresso && *d_.progresso) (*d_.progresso)(*d_.contador);
    }
}

void Paginador::fecharLinhaDeColunas()
{
    // A full row of columns has already moved y_ down; only a row left part-filled still needs its
    // height added.
    if (bandaColunas_ && coluna_ > 0) y_ += alturaColuna_;
    bandaColunas_ = nullptr;
    coluna_ = 0;
}

void Paginador::fecharPagina()
{
    fecharLinhaDeColunas();
    // On sheets the footers sit at the bottom margin however short the content is; on a roll they
    // follow the last band.
    double y = papel_.rolo ? y_ : limite_;
    for (const auto& b : r_.bandas()) {
        if (b->papel != PapelBanda::RodapePagina || !regraPermite(*b)) continue;
        ContextoBanda ctx{&r_, funcaoCampo(), numero_};
        // A footer refused here is not drawn and not reset, so its totals carry on into the next
        // page, and the footers after it move up by its height.
        if (b->antesImprimir && !b->antesImprimir(ctx)) continue;
        pg_->bandas << b->nome;
        emitir(*b, 0, y, 0, -1, false);
        zerar(*b);
        y += b->altura;
    }
    if (papel_.rolo) {
        // a roll ends where its content ends
        const double altura = emMm(y) + papel_.margemInferior;
        // y already includes the top margin, so only the bottom one is added: content ending 60 mm
        // down with a 5 mm margin gives a 65 mm page. The lower bound leaves at least 1 mm between
        // the margins, even with no content.
        pg_->tamanhoMm.setHeight(std::min(kLimitePdfMm, std::max(altura, papel_.margemSuperior + papel_.margemInferior + 1)));
        pg_->regiao.setBottom(y);
    }
    entregar();
}

void Paginador::entregar()
{
    if (!guardar_) return;
    const int global = d_.primeira + numero_ - 1;
    // With the total already counted, waiting items are resolved now, before the page leaves,
    // because their indices refer to this page alone.
    if (d_.total >= 0) {
        pg_->total = d_.total;
        resolverAdiados(d_.total);
        adiados_.clear();
    }
    if (d_.receptor && *d_.receptor) {
        // A page that also stays in the document is copied to the receiver; otherwise it is moved
        // out, and pg_ must not be read again until novaPagina sets up the next page.
        if (d_.documento) (*d_.receptor)(PaginaModelo(*pg_));
        else (*d_.receptor)(std::move(*pg_));
    }
    if (d_.total < 0 && !d_.documento) adiados_.clear();
    // Leaves the whole layout through an exception, caught in paginar, since this may run deep
    // inside nested band printing. With guardarAte at its default maximum it is not reached in
    // practice.
    if (global >= d_.guardarAte) throw Parada{};
}

void Paginador::colunasSeNecessario()
{
    // Column headers wait for the first body band of the page, so a page holding only a title or
    // summary gets none. novaPagina clears the flag.
    if (colunasImpressas_) return;
    colunasImpressas_ = true;
    for (const auto& b : r_.bandas())
        if (b->papel == PapelBanda::CabecalhoColunas) imprimir(*b, false);
}

// Finds the growing memo that makes the band tallest. A memo's need is its top, its lines and the
// gap the design leaves below it: in a band 40 high with a memo from 10 to 30, five lines of 16
// give 10 + 80 + 10 = 100. The result is never below the designed height, and memo stays null when
// no visible item can grow.
Paginador::Crescimento Paginador::medir(const Banda& b)
{
    Crescimento c;
    c.altura = b.altura;
    for (const Item& it : b.itens()) {
        if (it.tipo != TipoItem::Memo || !(it.cresce || b.cresce) || !it.visivel) continue;
        QColor cor, fundo;
        bool visivel = true;
        // This runs the item's antesImprimir, which runs again when the item is drawn; a handler
        // that counts its calls or changes its answer would make the measure and the drawing
        // disagree.
        const QString t = textoItem(it, cor, fundo, visivel);
        if (!visivel) continue;
        const QStringList linhas = quebrarLinhas(t, it.fonte, it.ret.width());
        const double lh = alturaLinha(it.fonte);
        const double h = it.ret.top() + linhas.size() * lh + std::max(0.0, b.altura - it.ret.bottom());
        if (h > c.altura || !c.memo) {
            c.memo = &it;
            c.linhas = linhas;
            c.alturaLinha = lh;
            c.altura = std::max(c.altura, h);
        }
    }
    return c;
}

// Returns false when a rule or handler refuses the band; a refused band takes no space, adds
// nothing to the totals and leaves a pending page break for the next band.
bool Paginador::imprimir(const Banda& b, bool podeQuebrar)
{
    if (!regraPermite(b)) return false;
    ContextoBanda ctx{&r_, funcaoCampo(), numero_};
    if (b.antesImprimir && !b.antesImprimir(ctx)) return false;
    const bool detalhe = b.papel == PapelBanda::Detalhe || b.papel == PapelBanda::SubDetalhe
        || b.papel == PapelBanda::CabecalhoGrupo || b.papel == PapelBanda::RodapeGrupo;
    // Asks for a new page only if a body band has already printed on this one, so the first group
    // of a report does not leave an empty page before it.
    if (b.novaPaginaAntes && corpoNaPagina_) forcarNovaPagina_ = true;
    if (podeQuebrar && forcarNovaPagina_) {
        forcarNovaPagina_ = false;
        novaPagina();
    }
    // Must come before measuring against limite_, because the column headers move y_ down.
    if (detalhe) colunasSeNecessario();
    if (detalhe) corpoNaPagina_ = true;

    // details across: several positions per row
    if (b.colunas > 1 && (b.papel == PapelBanda::Detalhe || b.papel == PapelBanda::SubDetalhe)) {
        if (bandaColunas_ != &b) {
            fecharLinhaDeColunas();
            bandaColunas_ = &b;
            coluna_ = 0;
            alturaColuna_ = b.altura;
            // Leaves the first positions of page 1 blank, once per report. With 3 columns and
            // primeiraPosicao 4, a full row is skipped and printing starts in the second position
            // of the next row.
            if (!primeiraPosicaoUsada_ && b.primeiraPosicao > 0 && numero_ == 1) {
                primeiraPosicaoUsada_ = true;
                int pular = b.primeiraPosicao;
                while (pular > 0) {
                    if (coluna_ == 0 && y_ + b.altura > limite_) novaPagina();
                    if (++coluna_ == b.colunas) { coluna_ = 0; y_ += b.altura; }
                    --pular;
                }
            }
        }
        // Only the first position of a row may break the page; the others share its y_ and fit if
        // the first did.
        if (coluna_ == 0 && y_ + b.altura > limite_ && podeQuebrar) {
            novaPagina();
            colunasSeNecessario();
            bandaColunas_ = &b;
        }
        const double largura = b.larguraColuna > 0 ? b.larguraColuna : regiao_.width() / b.colunas;
        pg_->bandas << b.nome;
        emitir(b, coluna_ * largura, y_, 0, -1, false);
        if (++coluna_ == b.colunas) { coluna_ = 0; y_ += b.altura; }
        acumular(b);
        if (b.depoisImprimir) b.depoisImprimir(ctx);
        return true;
    }
    // A band of full width starts below a part-filled row of columns instead of over it.
    fecharLinhaDeColunas();

    // a detail with a band of its own for the later pages prints that one from page 2 on
    auto daPagina = [&]() -> const Banda* { return b.depoisDaPrimeira && numero_ >= 2 ? b.depoisDaPrimeira : &b; };
    // Chosen by the current page number, so it is asked again after a page break: a band about to
    // print on page 1 may move to page 2 and there take its other form, with other items and
    // height.
    const Banda* atual = daPagina();
    Crescimento c = medir(*atual);
    double altura = c.altura;
    // The small tolerance keeps rounding in the summed heights from pushing out a band that fits
    // exactly.
    if (y_ + altura > limite_ + 1e-6 && podeQuebrar) {
        // Moves the band whole if an empty page could hold it. With a body from 100 to 1000 and
        // column headers of 20, a detail up to 880 high moves; a taller one with a growing memo
        // starts here and is split below. A band without such a memo moves whatever its height and
        // then prints whole.
        if (altura <= limite_ - topoUtil_ - (detalhe ? alturaColunas() : 0) + 1e-6 || !c.memo) {
            novaPagina();
            if (detalhe) colunasSeNecessario();
            if (daPagina() != atual) {
                atual = daPagina();
                c = medir(*atual);
                altura = c.altura;
            }
        }
    }
    if (c.memo && y_ + altura > limite_ + 1e-6 && podeQuebrar) {
        // taller than a page: the memo goes on between its lines, nothing lost, nothing repeated
        int feitas = 0;
        const int total = int(c.linhas.size());
        bool primeiro = true;
        while (feitas < total) {
            // Only the first piece keeps the space above the memo, where the band's other items
            // stand; the later ones start right at y_.
            const double topoMemo = primeiro ? c.memo->ret.top() : 0;
            // Whole lines left above the footers: with limite_ 1000, y_ 900, memo top 20 and lines
            // of 16, 80 / 16 gives 5. Without the tolerance an exact fit could come out as 4.
            int cabem = int(std::floor((limite_ - y_ - topoMemo + 1e-6) / c.alturaLinha));
            // No line fits, so the same piece is tried again on a fresh page. The loop advances
            // only if a fresh page has room for one line under the memo's top.
            if (cabem <= 0) {
                novaPagina();
                if (detalhe) colunasSeNecessario();
                continue;
            }
            cabem = std::min(cabem, total - feitas);
            pg_->bandas << atual->nome;
            // Draws lines feitas up to, not including, feitas + cabem. The memo's top is taken off
            // for later pieces because emitirItem adds it back: with y_ 100 and top 20, the band
            // is placed at 80 and the memo lands at 100.
            emitir(*atual, 0, y_ - (primeiro ? 0 : c.memo->ret.top()), feitas, feitas + cabem, !primeiro, &c);
            y_ += topoMemo + cabem * c.alturaLinha;
            feitas += cabem;
            primeiro = false;
            if (feitas < total) {
                novaPagina();
                if (detalhe) colunasSeNecessario();
            }
        }
        // The designed gap under the memo is added once, after the last piece.
        y_ += std::max(0.0, atual->altura - c.memo->ret.bottom());
    } else {
        pg_->bandas << atual->nome;
        // The last argument is the growth: a band designed 40 high and measured 100 moves what
        // lies under its memo down by 60.
        emitir(*atual, 0, y_, 0, -1, false, &c, altura - atual->altura);
        y_ += altura;
    }
    // Totals take the row in only after it is placed. If this band broke the page, the footer of
    // the page just closed was printed without it, so page totals match the rows above them.
    acumular(b);
    if (b.depoisImprimir) b.depoisImprimir(ctx);
    if (b.novaPaginaDepois) forcarNovaPagina_ = true;
    return true;
}

void Paginador::emitir(const Banda& b, double x0, double y0, int primeiraLinhaMemo, int ultimaLinhaMemo, bool soMemo,
                       const Crescimento* c, double deslocamento)
{
    // a page only counted gets no primitive: where the bands fall does not depend on them
    if (!guardar_) return;
    const size_t inicio = pg_->itens.size();
    // Item positions are relative to the band; the left margin is added here, while y0 already
    // counts from the top of the sheet.
    const double x = regiao_.left() + x0;
    // a rule or box under the growing memo (the line under an item row) goes down with the band
    const double baseMemo = c && c->memo ? c->memo->ret.bottom() : 0;
    for (const Item& it : b.itens()) {
        // Continued pieces repeat only growing memos; labels, lines and fixed texts came out with
        // the first one. A memo with fewer lines than the tallest simply draws nothing in the
        // later pieces.
        if (soMemo && it.tipo != TipoItem::Memo) continue;
        const bool memoQueCresce = it.tipo == TipoItem::Memo && (it.cresce || b.cresce);
        if (soMemo && !memoQueCresce) continue;
        // With the memo ending at 30 and a growth of 60, a line designed at 32 is drawn at 92,
        // while an item beside the memo keeps its place.
        const bool abaixo = deslocamento > 1e-6 && !memoQueCresce && it.ret.top() >= baseMemo - 1e-6;
        emitirItem(b, it, x, y0 + (abaixo ? deslocamento : 0), memoQueCresce ? primeiraLinhaMemo : 0,
                   memoQueCresce ? ultimaLinhaMemo : -1, c && &it == c->memo ? &c->linhas : nullptr);
    }
    // z-order: lower first, declaration order kept among equals
    bool ordenar = false;
    // Bands whose items all have z 0 skip the sort. It covers only what this band added, and being
    // stable it keeps an item's background, pushed first with the same z, beneath its text.
    for (const Item& it : b.itens()) ordenar = ordenar || it.z != 0;
    if (ordenar)
        std::stable_sort(pg_->itens.begin() + long(inicio), pg_->itens.end(),
                     [](const Primitiva& a, const Primitiva& b) { return a.z < b.z; });
}

// Works out the item's text, then lets its handler change text, colours and visibility. The
// results go out through the reference parameters and the item itself is left as designed, so a
// change counts for this printing alone.
QString Paginador::textoItem(const Item& it, QColor& cor, QColor& fundo, bool& visivel)
{
    QString t;
    if (it.tipo == TipoItem::Total) {
        // A total with no rows so far is missing from the table and comes back as an empty one, so
        // it prints as zero.
        const Acumulador a = acumuladores_.value(&it);
        if (it.agregado == Agregado::Contagem) t = formatarNumero(Decimal::fromInt(a.contagem), it.mascara);
        else if (it.agregado == Agregado::Soma) t = formatarNumero(a.soma, it.mascara);
        else t = formatarNumero(a.media(), it.mascara);
    } else if (it.compilada) {
        // The 0 stands in the place of the page total, not known yet; resolverAdiados evaluates
        // again with the real number there.
        Avaliacao av{funcaoCampo(), &r_, numero_, 0, agora_};
        const QVariant v = it.compilada->avaliar(av);
        // The value's type decides before the mask: dates take the date picture, then a mask
        // holding % takes the C integer form, and the rest take number pictures. Under "%2.2d" a
        // Decimal 7.4 is first rounded to 7 and prints "07". Without a mask the value's plain text
        // is used.
        if (!it.mascara.isEmpty() && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime))
            t = formatarDataHora(v.toDateTime().isValid() ? v.toDateTime() : QDateTime(v.toDate(), QTime()), it.mascara);
        else if (!it.mascara.isEmpty() && it.mascara.contains(QLatin1Char('%')))
            t = formatarInteiroC(it.mascara, v.userType() == qMetaTypeId<Decimal>()
                                                 ? static_cast<qlonglong>(v.value<Decimal>().roundTo(0).wholeUnits())
                                                 : v.toLongLong());
        else if (!it.mascara.isEmpty())
            t = formatarNumero(v, it.mascara);
        else
            t = textoDe(v);
    } else {
        t = it.texto;
    }
    cor = it.cor;
    fundo = it.fundo;
    visivel = it.visivel;
    if (it.antesImprimir) {
        ContextoItem ctx{&r_, funcaoCampo(), numero_, t, cor, fundo, visivel};
        it.antesImprimir(ctx);
        t = ctx.texto;
        cor = ctx.cor;
        fundo = ctx.fundo;
        visivel = ctx.visivel;
    }
    return t;
}

Primitiva Paginador::texto(const Banda& b, const Item& it, const QString& t, const QRectF& caixa, const QColor& cor) const
{
    Primitiva p;
    p.tipo = TipoPrimitiva::Texto;
    p.banda = b.nome;
    p.item = it.nome;
    p.fonte = it.fonte;
    p.cor = cor;
    p.z = it.z;
    p.rotacao = it.rotacao;
    // Text turned by 90 degrees runs up the box, so its room is the box's height.
    const double disponivel = it.rotacao == 90 ? caixa.height() : caixa.width();
    QString linha = t;
    const double asc = ascendente(it.fonte);
    // Compares the worst case, each character at the font's widest: 10 characters of at most 12
    // need 120 and pass in a box of 150. Other alignments need the real width to find the start,
    // so they are measured.
    if (it.alinhamento == Alinhamento::Esquerda && !it.autoLargura
        && linha.size() * larguraMaximaCaractere(it.fonte) <= disponivel) {
        // a left-aligned text that surely fits is placed without measuring it
        p.texto = linha;
        p.largura = -1;
        p.ret = caixa;
        if (it.rotacao == 90) p.origem = QPointF(caixa.left() + asc, caixa.bottom());
        else p.origem = QPointF(caixa.left(), caixa.top() + asc);
        return p;
    }
    double w = larguraTexto(linha, it.fonte);
    // The box takes the text's width and the aligned edge stays put. For a box from 100 to 200 and
    // a text of 60: right gives 140 to 200, centre 120 to 180, left 100 to 160. Such text is never
    // cut, even when wider than the designed box.
    if (it.autoLargura && it.rotacao == 0) {
        QRectF r = caixa;
        if (it.alinhamento == Alinhamento::Direita) r.setLeft(caixa.right() - w);
        else if (it.alinhamento == Alinhamento::Centro) r = QRectF(caixa.center().x() - w / 2, caixa.top(), w, caixa.height());
        else r.setWidth(w);
        p.texto = linha;
        p.largura = w;
        p.ret = r;
        p.origem = QPointF(r.left(), r.top() + asc);
        return p;
    }
    if (w > disponivel + 1e-6) {
        // a label prints what fits in its box, never beyond it
        int lo = 0, hi = int(linha.size());
        // Binary search for the longest beginning that fits. Rounding m up is what ends it: with
        // lo 3 and hi 4, rounding down would try 3 again and again. If not even one character
        // fits, lo ends at 0 and the text is empty.
        while (lo < hi) {
            const int m = (lo + hi + 1) / 2;
            if (larguraTexto(linha.left(m), it.fonte) <= disponivel) lo = m; else hi = m - 1;
        }
        linha = linha.left(lo);
        w = larguraTexto(linha, it.fonte);
    }
    p.texto = linha;
    p.largura = w;
    p.ret = caixa;
    // Spare room of 40 shifts right-aligned text by 40 and centred text by 20; in turned text the
    // shift goes upwards from the bottom of the box.
    const double folga = disponivel - w;
    const double desloc = it.alinhamento == Alinhamento::Direita ? folga : it.alinhamento == Alinhamento::Centro ? folga / 2 : 0;
    if (it.rotacao == 90) p.origem = QPointF(caixa.left() + asc, caixa.bottom() - desloc);
    else p.origem = QPointF(caixa.left() + desloc, caixa.top() + asc);
    return p;
}

void Paginador::emitirItem(const Banda& b, const Item& it, double x, double y, int primeiraLinhaMemo, int ultimaLinhaMemo,
                           const QStringList* linhasProntas)
{
    const QRectF caixa = it.ret.translated(x, y);
    QColor cor, fundo;
    bool visivel = true;
    switch (it.tipo) {
    case TipoItem::Texto:
    case TipoItem::Total:
    case TipoItem::Memo: {
        const QString t = textoItem(it, cor, fundo, visivel);
        if (!visivel) return;
        // Pushed before the text, so that the text is painted over it.
        if (fundo.isValid()) {
            Primitiva f;
            f.tipo = TipoPrimitiva::Retangulo;
            f.banda = b.nome; f.item = it.nome; f.ret = caixa; f.fundo = fundo; f.espessura = 0; f.z = it.z;
            pg_->itens.push_back(f);
        }
        if (it.tipo == TipoItem::Memo || it.quebraLinha) {
            const double lh = alturaLinha(it.fonte);
            const bool cresce = it.tipo == TipoItem::Memo && (it.cresce || b.cresce);
            // a box that does not grow lays out only the lines it shows; one that grows, only up to
            // the last line of this piece
            qsizetype maximo = -1;
            // At least one line, even in a box lower than a line; otherwise whole lines only, so a
            // box of 40 with lines of 16 shows 2.
            if (!cresce) maximo = std::max(1, int(std::floor(caixa.height() / lh + 1e-6)));
            else if (ultimaLinhaMemo >= 0) maximo = ultimaLinhaMemo;
            QStringList proprias;
            if (!linhasProntas) proprias = quebrarLinhas(t, it.fonte, caixa.width(), maximo);
            // The memo that set the band's height reuses the lines medir broke, so what is drawn
            // is just what was measured.
            const QStringList& linhas = linhasProntas ? *linhasProntas : proprias;
            int ini = primeiraLinhaMemo, fim = ultimaLinhaMemo < 0 ? int(linhas.size()) : ultimaLinhaMemo;
            if (maximo >= 0) fim = std::min<qsizetype>(fim, maximo);
            fim = std::min(fim, int(linhas.size()));
            for (int i = ini; i < fim; ++i) {
                const QRectF lc(caixa.left(), caixa.top() + (i - ini) * lh, caixa.width(), lh);
                pg_->itens.push_back(texto(b, it, linhas[i], lc, cor));
            }
            return;
        }
        Primitiva p = texto(b, it, t, caixa, cor);
        if (it.compilada && it.compilada->usaTotalPaginas)
            adiados_.push_back(Adiado{d_.documento && d_.total < 0 ? d_.documento->paginas.size() - 1 : 0,
                                      pg_->itens.size(), it.compilada, it.mascara, it.alinhamento, caixa, numero_});
        pg_->itens.push_back(std::move(p));
        return;
    }
    case TipoItem::Linha:
    case TipoItem::Retangulo: {
        Primitiva p;
        p.tipo = it.tipo == TipoItem::Linha ? TipoPrimitiva::Linha : TipoPrimitiva::Retangulo;
        p.banda = b.nome; p.item = it.nome; p.ret = caixa; p.espessura = it.espessura; p.cor = it.cor;
        p.fundo = it.fundo; p.z = it.z;
        if (it.visivel) pg_->itens.push_back(std::move(p));
        return;
    }
    case TipoItem::Imagem: {
        if (!it.visivel) return;
        QImage img = it.imagem;
        // A picture from a field is decoded for each row; bytes that give no image print nothing.
        if (!it.campoImagem.isEmpty()) img = QImage::fromData(campo(it.campoImagem).toByteArray());
        if (img.isNull()) return;
        Primitiva p;
        p.tipo = TipoPrimitiva::Imagem;
        p.banda = b.nome; p.item = it.nome; p.imagem = img; p.z = it.z;
        QRectF alvo = caixa;
        if (it.ajuste != AjusteImagem::Esticar) {
            // The image's natural size, from its dots per metre: 300 pixels at 300 dots per inch
            // come to 96 units, one inch. The lower bound of 1 avoids dividing by zero when no
            // resolution is given.
            QSizeF s(img.width() * 96.0 / std::max(1.0, img.dotsPerMeterX() * 0.0254),
                     img.height() * 96.0 / std::max(1.0, img.dotsPerMeterY() * 0.0254));
            // Without Proporcional an image keeps its natural size unless it overflows the box.
            // Scaling keeps its shape: 200 x 100 pixels in a 50 x 50 box become 50 x 25, then are
            // centred.
            if (it.ajuste == AjusteImagem::Proporcional || s.width() > caixa.width() || s.height() > caixa.height())
                s = QSizeF(img.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
            alvo = QRectF(caixa.center().x() - s.width() / 2, caixa.center().y() - s.height() / 2, s.width(), s.height());
        }
        p.ret = alvo;
        pg_->itens.push_back(std::move(p));
        return;
    }
    case TipoItem::CodigoBarras:
    case TipoItem::QRCode: {
        if (!it.visivel) return;
        const QString dados = it.compilada ? textoDe(it.compilada->avaliar(Avaliacao{funcaoCampo(), &r_, numero_, 0, agora_}))
                                           : it.texto;
        if (dados.isEmpty()) return;
        Modulos m;
        QRectF alvo = caixa;
        if (it.tipo == TipoItem::CodigoBarras) {
            m = codificarBarras(it.codigo, dados);
        } else {
            m = codificarQR(bytesNaCodificacao(dados, it.codificacao), it.nivel);
            // A QR code must stay square: in a 100 x 60 box it takes 60 x 60, centred.
            const double lado = std::min(caixa.width(), caixa.height());
            alvo = QRectF(caixa.center().x() - lado / 2, caixa.center().y() - lado / 2, lado, lado);
        }
        // Data that cannot be encoded stops the run with an error naming the item, rather than
        // leaving a gap on the page.
        if (!m.ok()) throw ErroRelatorio(QStringLiteral("Item \"%1\": %2").arg(it.nome, m.erro));
        Primitiva p;
        p.tipo = TipoPrimitiva::Modulos;
        p.banda = b.nome; p.item = it.nome; p.ret = alvo; p.texto = dados; p.z = it.z;
        p.modulos = escalar(m, alvo);
        pg_->itens.push_back(std::move(p));
        return;
    }
    }
}

// Adds the current row to the totals that follow this band, in whichever band they are printed.
// Must run while visaoAtual_ and linhaAtual_ still point at that row.
void Paginador::acumular(const Banda& b)
{
    if (b.papel != PapelBanda::Detalhe && b.papel != PapelBanda::SubDetalhe) return;
    for (const auto& banda : r_.bandas()) {
        for (const Item& it : banda->itens()) {
            if (it.tipo != TipoItem::Total) continue;
            // A total that names no control band follows the master detail.
            const bool controla = it.bandaControle.isEmpty() ? (&b == mestre_) : (it.bandaControle == b.nome);
            if (!controla) continue;
            Acumulador& a = acumuladores_[&it];
            // A count takes each row, whatever it holds; sums and averages take only rows with a
            // number, so values 10, empty and 20 average 15.
            if (it.agregado == Agregado::Contagem) { ++a.contagem; continue; }
            const auto d = decimalDe(campo(it.expressao));
            if (d) a.somar(*d);  // empty values are not counted in sums and averages
        }
    }
}

// Only group and page footers restart their totals; those in other bands, such as the summary, run
// over the whole report.
void Paginador::zerar(const Banda& b)
{
    if (b.papel != PapelBanda::RodapeGrupo && b.papel != PapelBanda::RodapePagina) return;
    for (const Item& it : b.itens())
        if (it.tipo == TipoItem::Total) acumuladores_.remove(&it);
}

void Paginador::resolverAdiados(int total)
{
    // with the total known the page in progress is resolved as it closes; else the kept document
    const bool naPagina = d_.total >= 0;
    if (!naPagina && d_.documento)
        for (size_t i = primeiraPagina_; i < d_.documento->paginas.size(); ++i) d_.documento->paginas[i].total = total;
    for (const Adiado& a : adiados_) {
        Primitiva& p = naPagina ? pg_->itens[a.indice] : d_.documento->paginas[a.pagina].itens[a.indice];
        Avaliacao av{{}, &r_, a.numero, total, agora_};
        const QVariant v = a.expressao->avaliar(av);
        const QString t = a.mascara.isEmpty() ? textoDe(v) : formatarNumero(v, a.mascara);
        // Carries just what texto reads, so the final text is placed by the same rules in the box
        // first given to the item. The primitive is then replaced where it stands.
        Item falso;
        falso.nome = p.item; falso.fonte = p.fonte; falso.alinhamento = a.alinhamento; falso.rotacao = p.rotacao; falso.z = p.z;
        Banda b;
        b.nome = p.banda;
        const QColor cor = p.cor;
        p = texto(b, falso, t, a.ret, cor);
    }
}

void Paginador::executar()
{
    if (d_.antesGerar && r_.antesGerar) r_.antesGerar();
    // Taken before novaPagina adds this report's first page.
    primeiraPagina_ = d_.documento ? d_.documento->paginas.size() : 0;
    // The first detail band is the master. It and its view must be set before novaPagina, whose
    // headers and title may already read fields.
    for (const auto& b : r_.bandas())
        if (b->papel == PapelBanda::Detalhe) { mestre_ = b.get(); break; }
    visaoMestre_ = mestre_ ? mestre_->visao() : r_.dados().get();
    novaPagina();

    std::vector<const Banda*> cabecalhos, rodapes, subdetalhes;
    for (const auto& b : r_.bandas()) {
        if (b->papel == PapelBanda::CabecalhoGrupo) cabecalhos.push_back(b.get());
        if (b->papel == PapelBanda::RodapeGrupo) rodapes.push_back(b.get());
        if (b->papel == PapelBanda::SubDetalhe) subdetalhes.push_back(b.get());
    }
    // Pairs header and footer by group field, ignoring case; a group without a footer gives null
    // and the callers pass over it.
    auto rodapeDe = [&](const Banda* cab) -> const Banda* {
        for (const Banda* r : rodapes)
            if (r->campoGrupo.compare(cab->campoGrupo, Qt::CaseInsensitive) == 0) return r;
        return nullptr;
    };
    // The row is set before printing because campo, and through it every expression and total,
    // reads from it.
    auto imprimirNaLinha = [&](const Banda* b, const VisaoDados* v, int linha) {
        visaoAtual_ = v;
        linhaAtual_ = linha;
        imprimir(*b);
    };
    // each sub-detail's rows by key, once: a master row finds its rows without walking them all
    std::vector<QHash<QString, QVector<int>>> indices(subdetalhes.size());
    for (size_t s = 0; s < subdetalhes.size(); ++s)
        if (const VisaoDados* v = subdetalhes[s]->visao())
            for (int k = 0; k < v->quantidade(); ++k) indices[s][v->valor(k, subdetalhes[s]->campoDetalhe).toString()].push_back(k);
    // the master rows as they are read (a view read in batches holds only its batch)
    int n = 0;
    emDetalhe_ = true;
    // Without a detail band the loop does not run, yet title, headers, summary and footers still
    // print.
    for (int i = 0; mestre_ && visaoMestre_ && visaoMestre_->disponivel(i); ++i) {
        n = i + 1;
        // The outermost group that changed; those inside it change with it. With groups by state
        // and then city, a new state gives 0 and both restart, a new city alone gives 1, and no
        // change gives 2, so neither loop below runs. Row 0 opens all the groups.
        int nivel = int(cabecalhos.size());
        if (i == 0) nivel = 0;
        else
            for (int g = 0; g < int(cabecalhos.size()); ++g)
                if (visaoMestre_->valor(i, cabecalhos[g]->campoGrupo) != visaoMestre_->valor(i - 1, cabecalhos[g]->campoGrupo)) {
                    nivel = g;
                    break;
                }
        if (i > 0) {
            // The closing groups' footers print on their last row, not on the one that opened the
            // next group.
            linhaMestre_ = i - 1;
            // Innermost first, the reverse of the headers. The reset after printing also covers a
            // footer that a rule or handler refused, so the next group starts from zero either
            // way.
            for (int g = int(cabecalhos.size()) - 1; g >= nivel; --g)
                if (const Banda* rb = rodapeDe(cabecalhos[g])) { imprimirNaLinha(rb, visaoMestre_, i - 1); zerar(*rb); }
        }
        linhaMestre_ = i;
        for (int g = nivel; g < int(cabecalhos.size()); ++g) imprimirNaLinha(cabecalhos[g], visaoMestre_, i);
        imprimirNaLinha(mestre_, visaoMestre_, i);
        for (size_t s = 0; s < subdetalhes.size(); ++s) {
            const Banda* sd = subdetalhes[s];
            const VisaoDados* v = sd->visao();
            if (!v) continue;
            const QVariant chave = visaoMestre_->valor(i, sd->campoMestre);
            const auto achados = indices[s].constFind(chave.toString());
            if (achados == indices[s].constEnd()) continue;
            // The index matches keys as text; the values themselves are compared again, so two
            // that merely read alike are not joined.
            for (int k : *achados)
                if (v->valor(k, sd->campoDetalhe) == chave) imprimirNaLinha(sd, v, k);
        }
    }
    // No later row comes to close the last groups, so they are closed here; with no rows none was
    // opened.
    if (n > 0) {
        linhaMestre_ = n - 1;
        for (int g = int(cabecalhos.size()) - 1; g >= 0; --g)
            if (const Banda* rb = rodapeDe(cabecalhos[g])) { imprimirNaLinha(rb, visaoMestre_, n - 1); zerar(*rb); }
    }
    emDetalhe_ = false;
    fecharLinhaDeColunas();
    // With no current row, the summary and the last footers read the last master row, or row 0 if
    // there were none.
    visaoAtual_ = nullptr;
    linhaMestre_ = n - 1;
    for (const auto& b : r_.bandas())
        if (b->papel == PapelBanda::Resumo) imprimir(*b);
    fecharPagina();
    // The one-pass layout learns its page total only now, so the items that wait for it are filled
    // in at the end.
    if (d_.total < 0 && d_.documento) resolverAdiados(numero_);
}

}  // namespace

Documento gerar(Relatorio& relatorio, const std::function<void(int)>& progresso)
{
    // Fonts come first, since the layout measures text with them.
    registrarFontes();
    Documento doc;
    doc.titulo = relatorio.titulo;
    doc.palavrasChave = relatorio.palavrasChave;
    doc.pdfProprio = relatorio.pdfProprio;
    int contador = 0;
    int indice = 0;
    for (Relatorio* r = &relatorio; r; r = r->proximo.get(), ++indice) {
        Destinacao d;
        d.documento = &doc;
        // Each report of the chain starts after the pages kept so far, while contador runs on, so
        // progress counts over the whole chain.
        d.primeira = doc.quantidadePaginas();
        d.progresso = &progresso;
        d.contador = &contador;
        Paginador p(*r, indice, d);
        p.executar();
    }
    return doc;
}

// Goes through the whole chain and looks at each item, printed or not, so a hidden item that uses
// the total also gives true.
bool usaTotalPaginas(const Relatorio& relatorio)
{
    for (const Relatorio* r = &relatorio; r; r = r->proximo.get())
        for (const auto& b : r->bandas())
            for (const Item& it : b->itens())
                if (it.compilada && it.compilada->usaTotalPaginas) return true;
    return false;
}

std::vector<int> contarPaginas(Relatorio& relatorio, bool antesGerar)
{
    registrarFontes();
    std::vector<int> totais;
    int indice = 0;
    for (Relatorio* r = &relatorio; r; r = r->proximo.get(), ++indice) {
        Destinacao d;
        // No page reaches this number, so none is kept; measuring and handlers still run, and the
        // breaks fall as in a real layout.
        d.guardarDe = std::numeric_limits<int>::max();
        d.antesGerar = antesGerar;
        Paginador p(*r, indice, d);
        p.executar();
        totais.push_back(p.paginas());
    }
    return totais;
}

int paginar(Relatorio& relatorio, const ReceptorPaginas& receptor, const OpcoesPaginacao& o)
{
    registrarFontes();
    int contador = 0;
    int indice = 0;
    int primeira = 0;
    try {
        for (Relatorio* r = &relatorio; r; r = r->proximo.get(), ++indice) {
            // A report with no counted total gets -1 and is laid out without one.
            const int total = size_t(indice) < o.totais.size() ? o.totais[size_t(indice)] : -1;
            // a counted report that ends before the pages asked for is not laid out at all
            if (total >= 0 && primeira + total <= o.primeira) {
                // With totals 3 and 4 and the first page asked for at 3 (counted from 0), the
                // first report holds pages 0 to 2 and is skipped, and the second starts at 3.
                primeira += total;
                continue;
            }
            Destinacao d;
            d.receptor = &receptor;
            d.primeira = primeira;
            d.guardarDe = o.primeira;
            // A negative last page means up to the end.
            d.guardarAte = o.ultima < 0 ? std::numeric_limits<int>::max() : o.ultima;
            d.total = total;
            d.antesGerar = o.antesGerar;
            d.progresso = &o.progresso;
            d.contador = &contador;
            Paginador p(*r, indice, d);
            // When the last page asked for is handed over, this throws past the loop, so the
            // reports after it are not run.
            p.executar();
            primeira += p.paginas();
        }
    } catch (const Parada&) {
    }
    // Pages laid out, not the chain's length: pages only counted or skipped are left out.
    return contador;
}

}  // namespace report
