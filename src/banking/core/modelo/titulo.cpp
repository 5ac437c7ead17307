#include "banking/core/modelo/titulo.h"

#include "banking/core/boleto.h"
#include "banking/core/modelo/pix.h"
#include "platform/validador.h"
#include "platform/virautil.h"

#include <QFileInfo>

#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>

bool EhDiaUtil(TDateTime data)
{
    const int d = data.dayOfWeek();
    return d != 1 && d != 7;
}

TDateTime ProximoDiaUtil(TDateTime data)
{
    while (!EhDiaUtil(data)) data = data.addDays(1);
    return data;
}

TDateTime SomarDiasUteis(TDateTime data, int dias)
{
    for (int i = 0; i < dias; ++i) {
        data = data.addDays(1);
        while (!EhDiaUtil(data)) data = data.addDays(1);
    }
    return data;
}

int DiasUteisEntre(TDateTime de, TDateTime ate)
{
    int n = 0;
    for (TDateTime d = de.datePart().addDays(1); d <= ate.datePart(); d = d.addDays(1))
        if (EhDiaUtil(d)) ++n;
    return n;
}

int DiasEntre(TDateTime de, TDateTime ate)
{
    return static_cast<int>(ate.dayNumber() - de.dayNumber());
}

namespace {

// The trimmed value as an integer left-padded with zeros to the width (cut to it), or the value as
// given when it is not a number above zero.
// With `corta` false a number with more digits than the width is kept whole: the slip and the
// records refuse it naming the field, instead of it being cut here.
QString numeroPreenchido(const QString &valor, int largura, bool exigePositivo, bool corta = true)
{
    // Digits that already fill the width are their own padding (a return's fields mostly are).
    if (valor.size() == largura && VIRaUtil::StrIsNumber(valor)) return valor;
    bool ok = false;
    const qlonglong n = VIRaUtil::TrimCtlView(valor).toLongLong(&ok);
    if (!ok || (exigePositivo ? n <= 0 : n == 0)) return valor;
    const QString preenchido = QString::number(n).rightJustified(largura, u'0');
    return corta ? preenchido.left(largura) : preenchido;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Occurrence

QString RIDOzOcorrencia::CodigoBanco() const
{
    return m_titulo->VIRaBoleto()->Banco().TipoOcorrenciaToCod(Tipo);
}

QString RIDOzOcorrencia::Descricao() const
{
    return m_titulo->VIRaBoleto()->Banco().TipoOcorrenciaToDescricao(Tipo);
}

// ---------------------------------------------------------------------------------------------------
// Beneficiary

void RIDOzCedente::setAgencia(const QString &valor)
{
    if (valor == m_agencia) return;
    m_agencia = numeroPreenchido(valor, m_boleto->Banco().TamanhoAgencia(), false, false);
}

void RIDOzCedente::setConta(const QString &valor)
{
    if (valor == m_conta) return;
    m_conta = numeroPreenchido(valor, m_boleto->Banco().TamanhoConta(), false, false);
}

void RIDOzCedente::setCNPJCPF(const QString &valor)
{
    if (valor == m_cnpjcpf) return;
    const QString d = VIRaUtil::OnlyNumber(valor);
    if (d.isEmpty()) {
        m_cnpjcpf.clear();
        return;
    }
    if (m_tipoInscricao == pJuridica) {
        const QString n = d.right(14);
        const QString erro = VIRaValidador::ValidarCNPJ(n);
        if (!erro.isEmpty()) throw Exception(erro);
        m_cnpjcpf = QStringLiteral("%1.%2.%3/%4-%5")
                        .arg(n.mid(0, 2), n.mid(2, 3), n.mid(5, 3), n.mid(8, 4), n.mid(12, 2));
    } else {
        const QString n = d.right(11);
        const QString erro = VIRaValidador::ValidarCPF(n);
        if (!erro.isEmpty()) throw Exception(erro);
        m_cnpjcpf = QStringLiteral("%1.%2.%3-%4").arg(n.mid(0, 3), n.mid(3, 3), n.mid(6, 3), n.mid(9, 2));
    }
}

// ---------------------------------------------------------------------------------------------------
// PIX

void RIDOzBoletoPIXQRCode::PIXQRCodeDinamico(const QString &aUrl, const QString &aTxId, const RIDOzTitulo &titulo)
{
    QString erro;
    if (!TentarPIXQRCodeDinamico(aUrl, aTxId, titulo, erro)) throw Exception(erro);
}

bool RIDOzBoletoPIXQRCode::TentarPIXQRCodeDinamico(const QString &aUrl, const QString &aTxId, const RIDOzTitulo &titulo,
                                                   QString &erro)
{
    if (aUrl.isEmpty() || aTxId.isEmpty()) {
        erro = QStringLiteral("URL e TXID é obrigatório!");
        return false;
    }
    const RIDOzCedente &c = titulo.VIRaBoleto()->Cedente();
    PixBRCodeDinamico b;
    b.NomeRecebedor = c.Nome;
    b.CidadeRecebedor = c.Cidade;
    b.CEP = VIRaUtil::OnlyNumber(c.CEP).rightJustified(8, u'0');
    b.URL = aUrl;
    const QString payload = b.Montar(erro);
    if (!erro.isEmpty()) return false;
    url = aUrl;
    txId = aTxId;
    emv = payload;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Title

namespace {

// A block of titles (or of their payers): its live count, and room for `capacidade` of them, each
// after a header that points back at the block. The first blocks of a run are small heap blocks (a
// desk keeps a title or a few dozen); once a run holds thousands (a return file, one title a line)
// the blocks are whole 2 MiB pages of their own, asked of the system as huge pages and filled in at
// once: a title is several times the line it is read from, and faulting its memory in 4 KiB at a
// time cost more than reading the line.
struct BlocoTitulos {
    static constexpr std::size_t kPequeno = 24;
    static constexpr std::size_t kCabecalho = alignof(std::max_align_t) > sizeof(void *) ? alignof(std::max_align_t) : sizeof(void *);
    static constexpr std::size_t kGrande = std::size_t(2) << 20;
    // Objects live before the blocks turn large.
    static constexpr std::size_t kVivosParaGrande = 2000;
    std::size_t vivos = 0;
    std::size_t usados = 0;
    std::size_t capacidade = kPequeno;
    bool mapeado = false;
    unsigned char *espaco = nullptr;

    static std::size_t Inicio() { return (sizeof(BlocoTitulos) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t); }
};

// Large blocks given back are kept for the next run (the system may take their pages meanwhile: they
// are marked free to it, and a page it took comes back zeroed on first use).
constexpr std::size_t kBlocosGuardados = 96;  // the titles of the desk's largest file

// The blocks of one kind of object (one size).
class ReservaBlocos {
public:
    explicit ReservaBlocos(std::size_t tamanho)
        : m_passo((tamanho + BlocoTitulos::kCabecalho + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t))
    {
    }
    void *Pedir();
    void Devolver(void *p);

private:
    BlocoTitulos *novo(bool grande);
    void liberar(BlocoTitulos *b);

    const std::size_t m_passo;
    std::mutex m_trava;
    BlocoTitulos *m_atual = nullptr;
    // Objects alive in every block (what decides the size of the next block).
    std::size_t m_vivos = 0;
    BlocoTitulos *m_guardados[kBlocosGuardados] = {};
    std::size_t m_totalGuardados = 0;
};

BlocoTitulos *ReservaBlocos::novo(bool grande)
{
    if (grande && m_totalGuardados > 0) {
        BlocoTitulos *b = m_guardados[--m_totalGuardados];
        b->vivos = b->usados = 0;
        return b;
    }
    constexpr std::size_t kGrande = BlocoTitulos::kGrande;
    if (grande) {
        // Twice the size asked, cut to a 2 MiB boundary: only an aligned range can be a huge page.
        void *m = mmap(nullptr, 2 * kGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            const auto base = reinterpret_cast<std::uintptr_t>(m);
            const std::uintptr_t alinhado = (base + kGrande - 1) & ~(kGrande - 1);
            if (alinhado > base) munmap(m, alinhado - base);
            if (alinhado + kGrande < base + 2 * kGrande) munmap(reinterpret_cast<void *>(alinhado + kGrande), base + 2 * kGrande - alinhado - kGrande);
            void *p = reinterpret_cast<void *>(alinhado);
#ifdef MADV_HUGEPAGE
            madvise(p, kGrande, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
            // Filled in by one call where the system can (otherwise page by page as it is used).
            madvise(p, kGrande, MADV_POPULATE_WRITE);
#endif
            auto *b = new (p) BlocoTitulos;
            b->mapeado = true;
            b->capacidade = (kGrande - BlocoTitulos::Inicio()) / m_passo;
            b->espaco = static_cast<unsigned char *>(p) + BlocoTitulos::Inicio();
            return b;
        }
    }
    void *p = ::operator new(BlocoTitulos::Inicio() + BlocoTitulos::kPequeno * m_passo);
    auto *b = new (p) BlocoTitulos;
    b->espaco = static_cast<unsigned char *>(p) + BlocoTitulos::Inicio();
    return b;
}

void ReservaBlocos::liberar(BlocoTitulos *b)
{
    if (!b->mapeado) {
        ::operator delete(b);
        return;
    }
    if (m_totalGuardados == kBlocosGuardados) {
        munmap(b, BlocoTitulos::kGrande);
        return;
    }
    // The header's page stays in use; the objects' pages are the system's until written again.
    const std::size_t pagina = 4096;
    madvise(reinterpret_cast<unsigned char *>(b) + pagina, BlocoTitulos::kGrande - pagina, MADV_FREE);
    m_guardados[m_totalGuardados++] = b;
}

void *ReservaBlocos::Pedir()
{
    std::lock_guard trava(m_trava);
    if (!m_atual || m_atual->usados == m_atual->capacidade) {
        // A full block is let go here; its objects free it when the last of them goes.
        if (m_atual && m_atual->vivos == 0) liberar(m_atual);
        m_atual = novo(m_vivos >= BlocoTitulos::kVivosParaGrande);
    }
    unsigned char *lugar = m_atual->espaco + m_atual->usados++ * m_passo;
    *reinterpret_cast<BlocoTitulos **>(lugar) = m_atual;
    ++m_atual->vivos;
    ++m_vivos;
    return lugar + BlocoTitulos::kCabecalho;
}

void ReservaBlocos::Devolver(void *p)
{
    std::lock_guard trava(m_trava);
    --m_vivos;
    BlocoTitulos *bloco = *reinterpret_cast<BlocoTitulos **>(static_cast<unsigned char *>(p) - BlocoTitulos::kCabecalho);
    if (--bloco->vivos > 0) return;
    if (bloco == m_atual) {
        // The block being filled, now empty: filled again from its start.
        bloco->usados = 0;
        return;
    }
    liberar(bloco);
}

// Never destroyed: titles may outlive the statics of this file.
ReservaBlocos &reservaTitulos()
{
    static ReservaBlocos *r = new ReservaBlocos(sizeof(RIDOzTitulo));
    return *r;
}

ReservaBlocos &reservaSacados()
{
    static ReservaBlocos *r = new ReservaBlocos(sizeof(RIDOzSacado));
    return *r;
}

}  // namespace

void *RIDOzTitulo::operator new(std::size_t tamanho)
{
    if (tamanho != sizeof(RIDOzTitulo)) return ::operator new(tamanho);
    return reservaTitulos().Pedir();
}

void RIDOzTitulo::operator delete(void *p, std::size_t tamanho) noexcept
{
    if (!p) return;
    if (tamanho != sizeof(RIDOzTitulo)) {
        ::operator delete(p);
        return;
    }
    reservaTitulos().Devolver(p);
}

void *RIDOzSacado::operator new(std::size_t tamanho)
{
    if (tamanho != sizeof(RIDOzSacado)) return ::operator new(tamanho);
    return reservaSacados().Pedir();
}

void RIDOzSacado::operator delete(void *p, std::size_t tamanho) noexcept
{
    if (!p) return;
    if (tamanho != sizeof(RIDOzSacado)) {
        ::operator delete(p);
        return;
    }
    reservaSacados().Devolver(p);
}

RIDOzTitulo::RIDOzTitulo(RIDOzBoleto *boleto) : RIDOzTitulo(boleto, boleto->Agora()) {}

RIDOzTitulo::RIDOzTitulo(RIDOzBoleto *boleto, TDateTime processamento) : m_boleto(boleto)
{
    LocalPagamento = boleto->Banco().LocalPagamento();
    DataProcessamento = processamento;
    CarteiraEnvio = boleto->Cedente().ResponEmissao != tbCliEmite ? tceBanco : tceCedente;
    CaracTitulo = boleto->Cedente().CaracTitulo;
}

namespace {

int indiceParaImprimir(RIDOzTitulo *t)
{
    RIDOzBoleto *b = t->VIRaBoleto();
    if (!b->VIRaBoletoFC()) throw Exception(QStringLiteral("Nenhum componente \"VIRaBoletoFC\" associado"));
    if (b->ListadeBoletos().Count() == 0) throw Exception(QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
    return b->ListadeBoletos().IndexOf(t);
}

}  // namespace

bool RIDOzTitulo::CarregaLogoEmp(QImage &picture) const
{
    if (ArquivoLogoEmp.isEmpty() || !QFileInfo(ArquivoLogoEmp).isFile()) return false;
    QImage lida;
    if (!lida.load(ArquivoLogoEmp)) return false;
    picture = lida;
    return true;
}

void RIDOzTitulo::Imprimir()
{
    m_boleto->Imprimir(indiceParaImprimir(this));
}

QString RIDOzTitulo::GerarPDF()
{
    return m_boleto->GerarPDF(indiceParaImprimir(this));
}

void RIDOzTitulo::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &anexos,
                              const QString &sCC, bool enviaPDF, const QStringList *sMensagem)
{
    const int indice = indiceParaImprimir(this);
    if (!m_boleto->MAIL) throw Exception(QStringLiteral("Nenhum componente \"VIRaMail\" associado"));
    RIDOzBoletoFCClass *motor = m_boleto->VIRaBoletoFC();
    motor->IndiceImprimirIndividual = indice;
    try {
        m_boleto->EnviarEmail(sPara, sAssunto, anexos, sCC, enviaPDF, sMensagem);
    } catch (...) {
        motor->IndiceImprimirIndividual = -1;
        throw;
    }
    motor->IndiceImprimirIndividual = -1;
}

RIDOzDadosNFe *RIDOzTitulo::CriarNFeNaLista()
{
    m_nfes.push_back(std::make_unique<RIDOzDadosNFe>());
    return m_nfes.back().get();
}

const RIDOzBoletoRetornoWS &RIDOzTitulo::RetornoWeb() const
{
    if (!m_retornoWeb) m_retornoWeb = std::make_unique<RIDOzBoletoRetornoWS>();
    return *m_retornoWeb;
}

RIDOzBoletoPIXQRCode &RIDOzTitulo::QrCode()
{
    if (!m_qrCode) m_qrCode = std::make_unique<RIDOzBoletoPIXQRCode>();
    if (m_qrCode->emv.isEmpty() && m_retornoWeb) {
        const RIDOzBoletoTituloRet &r = m_retornoWeb->DadosRet.TituloRet;
        m_qrCode->emv = r.emv;
        m_qrCode->url = r.URL;
        m_qrCode->txId = r.txId;
    }
    return *m_qrCode;
}

RIDOzSacado &RIDOzTitulo::Sacado()
{
    if (!m_sacado) m_sacado = std::make_unique<RIDOzSacado>();
    return *m_sacado;
}

const RIDOzSacado &RIDOzTitulo::Sacado() const
{
    static const RIDOzSacado vazio;
    return m_sacado ? *m_sacado : vazio;
}

void RIDOzTitulo::setNossoNumero(const QString &valor)
{
    const QString d = m_boleto->Banco().CompletarNossoNumero(VIRaUtil::OnlyNumber(valor));
    const int largura = m_boleto->Banco().CalcularTamMaximoNossoNumero(m_carteira, d, m_boleto->Cedente().Convenio);
    setNossoNumeroComLargura(d, largura);
}

void RIDOzTitulo::setNossoNumeroComLargura(const QString &valor, int largura)
{
    // Digits alone are kept as they stand (shared, not copied) when they fill the width.
    const QString d = VIRaUtil::StrIsNumber(valor) ? valor : VIRaUtil::OnlyNumber(valor);
    if (d.size() > largura)
        throw Exception(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(largura));
    m_nossoNumero = d.size() == largura ? d : d.rightJustified(largura, u'0');
}

void RIDOzTitulo::setCarteira(const QString &valor)
{
    if (valor == m_carteira) return;
    const int largura = m_boleto->Banco().TamanhoCarteira();
    // A return sets the same carteira on title after title: the last one filled is kept (one a
    // thread) and handed on, shared, instead of filled again.
    thread_local QString ultimoValor, ultimoPreenchido;
    thread_local int ultimaLargura = -1;
    if (largura == ultimaLargura && valor.isNull() == ultimoValor.isNull() && valor == ultimoValor) {
        m_carteira = ultimoPreenchido;
        return;
    }
    m_carteira = numeroPreenchido(valor, largura, true);
    ultimoValor = valor;
    ultimaLargura = largura;
    ultimoPreenchido = m_carteira;
}

void RIDOzTitulo::setCodigoMora(const QString &valor)
{
    if (valor == m_codigoMora) return;
    if (valor.isEmpty() || !m_boleto->Banco().CodigosMoraAceitos().contains(valor))
        throw Exception(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    m_codigoMora = valor;
}

void RIDOzTitulo::setCodigoGeracao(const QString &valor)
{
    if (valor == m_codigoGeracao) return;
    if (valor.isEmpty() || !m_boleto->Banco().CodigosGeracaoAceitos().contains(valor))
        throw Exception(QStringLiteral("Código de Geração Inválido!"));
    m_codigoGeracao = valor;
}

void RIDOzTitulo::setValorDocumento(Currency valor)
{
    m_valorDocumento = valor.roundABNT(2);
}

void RIDOzTitulo::atualizarPrazo(Prazo &p) const
{
    if (!(m_vencimento > TDateTime())) return;
    if (p.data > TDateTime()) {
        p.dias = p.tipo == diUteis ? DiasUteisEntre(m_vencimento, p.data) : DiasEntre(m_vencimento, p.data);
    } else if (p.dias > 0) {
        p.data = p.tipo == diUteis ? SomarDiasUteis(m_vencimento.datePart(), p.dias) : m_vencimento.datePart().addDays(p.dias);
    }
}

void RIDOzTitulo::setVencimento(TDateTime valor)
{
    if (valor == m_vencimento) return;
    m_vencimento = valor;
    atualizarPrazo(m_protesto);
    atualizarPrazo(m_negativacao);
}

void RIDOzTitulo::mudarDias(Prazo &p, int dias)
{
    if (dias == p.dias) return;
    p.dias = dias;
    p.data = TDateTime();
    atualizarPrazo(p);
}

void RIDOzTitulo::mudarData(Prazo &p, TDateTime data)
{
    if (data == p.data) return;
    p.data = (p.tipo == diUteis && data > TDateTime()) ? ProximoDiaUtil(data) : data;
    p.dias = 0;
    atualizarPrazo(p);
}

void RIDOzTitulo::mudarTipo(Prazo &p, RIDOzTipoDiasIntrucao tipo)
{
    if (tipo == p.tipo) return;
    p.tipo = tipo;
    if (p.dias > 0) p.data = TDateTime();
    atualizarPrazo(p);
}

bool RIDOzTitulo::carne() const
{
    return m_boleto->VIRaBoletoFC() && m_boleto->VIRaBoletoFC()->LayOut == lCarne;
}

void RIDOzTitulo::setParcela(int parcela)
{
    if (carne() && parcela > m_totalParcelas)
        throw Exception(QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    m_parcela = parcela;
}

void RIDOzTitulo::setTotalParcelas(int total)
{
    if (carne() && total < m_parcela)
        throw Exception(QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    m_totalParcelas = total;
}

int TListadeBoletos::IndexOf(const RIDOzTitulo *t) const
{
    for (size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].get() == t) return static_cast<int>(i);
    return -1;
}
