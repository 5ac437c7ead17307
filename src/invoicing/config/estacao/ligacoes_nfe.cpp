/*
 * Declares the settings pages as one static table of bindings and carries values between those
 * bindings and the parameters editor. A read takes the column's value from the editor and converts
 * it for display. A change goes through Definir, which picks a path by the binding's encoding and
 * control, stores the result in the editor's copy and then applies the rules between fields; it
 * returns an empty string when accepted and a message for the user when not. The SQL run here only
 * reads, for city look-ups and the list of logins.
 */
#include "invoicing/config/estacao/ligacoes_nfe.h"

#include "platform/exception.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace fiscalconfig {

namespace {

using parametros::Codificacao;
using parametros::Ligacao;
using parametros::Pagina;
using C = parametros::Controle;
using K = parametros::Codificacao;

using namespace parametros::declaracao;

// A city code field. C::Codigo is what sends a change to cidade(), which throws for a column
// absent from kCidades, so a new field of this kind needs a row there as well.
Ligacao CI(const char* c, const char* l) { return {c, l, C::Codigo, K::Direto, "cidades"}; }
// An image field stored as it is given. Its file filter differs from kJPEG: it takes *.bmp and
// leaves out *.jpe.
Ligacao FG(const char* c, const char* l) { return {c, l, C::Imagem, K::Direto, "Imagens (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp"}; }

// Choice lists are written as shown text=stored value, parted by bars: picking "Homologação" here
// stores 1. The pharmacy fields keep the letters P and H for the same two words, so they spell out
// their own lists.
constexpr const char* kAmbiente = "Produção=0|Homologação=1";
// Stores the letters S and N. Some fields use "Sim=0|Não=1" instead, where yes is the zero, so the
// two lists can't be swapped without changing the meaning of rows already saved.
constexpr const char* kSimNao = "Sim=S|Não=N";
// The NFC-e goes into its own contingency (offline, sent later) by itself when the authority does not
// answer a sale; SCAN, DPEC and FS-DA are no NFC-e forms: the normal form is all a station chooses.
constexpr const char* kEmissao = "Normal=0";
// The NF-e's forms that are issued: the normal one, and FS-DA (the DANFE printed on the security form,
// the note transmitted once the station is back to normal, keeping its form, entry time and reason).
// SVC-AN and DPEC are not issued (the note is not routed to the backup service, the EPEC is not
// registered), and SCAN's service is retired: none is offered.
constexpr const char* kEmissaoNFe = "Normal=0|FSDA=4";
// The transport desks issue the normal form only (their contingency is not built): nothing else offered.
constexpr const char* kEmissaoTransporte = "Normal=0";
// The stored value is the number of decimal places itself: "3 - Ex: 0,000" stores 3. The sample in
// each label shows that many zeros after the comma, so label and value must be edited together.
constexpr const char* kCasas = "2 - Ex: 0,00=2|3 - Ex: 0,000=3|4 - Ex: 0,0000=4|5 - Ex: 0,00000=5|6 - Ex: 0,000000=6|"
                               "7 - Ex: 0,0000000=7";
// The CNPJ and CPF masks are used twice, by the page table and by MascaraDoEmitente, which swaps
// one for the other on the emitter's document field.
constexpr const char* kCNPJ = "99.999.999/9999-99";
constexpr const char* kCPF = "999.999.999-99";
constexpr const char* kCEP = "99999-999";
constexpr const char* kJPEG = "Arquivos JPEG (*.jpg;*.jpe;*.jpeg;*.png)|*.jpg;*.jpe;*.jpeg;*.png";
constexpr const char* kBMP = "Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*";
constexpr const char* kUF = "AC|AL|AP|AM|BA|CE|DF|ES|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RJ|RN|RS|RO|RR|SC|SP|SE|TO";

// Takes the binding by value and hands it back, so it can wrap a declaration inside the page
// table, as email_ssl does to gain its hint.
Ligacao comDica(Ligacao l, const char* dica)
{
    l.dica = dica;
    return l;
}
// What "Exige Autenticação" chooses (the stored values stay 0 and 1): how the connection is protected.
constexpr const char* kDicaSsl =
    "Sim: a conexão com o servidor já começa protegida (TLS desde o primeiro byte, em geral a porta 465). "
    "Não: a conexão começa aberta e passa a protegida por STARTTLS quando o servidor oferece (em geral as portas 587 e 25). "
    "O usuário e a senha são enviados nos dois casos.";

// A city code and the two columns its look-up fills.
struct CampoCidade {
    const char* codigo;
    const char* nome;
    const char* uf;
};
// One row for each CI field of the pages. The name and state columns are written by cidade() and
// not by the user, so they also stand in somenteLeitura(); a new city field needs its entry in all
// three places.
constexpr CampoCidade kCidades[] = {{"emitente_cod_cidade", "emitente_cidade", "emitente_uf"},
                                    {"contador_codigo_cidade", "contador_nome_cidade", "contador_uf"},
                                    {"parceiro_codigo_cidade", "parceiro_nome_cidade", "parceiro_uf"}};

// Shown, never typed: filled by a look-up or set by other windows.
const QStringList& somenteLeitura()
{
    // Habilitado lowers the column name before searching here, so an entry with a capital letter
    // would not be found and its field would stay open for typing.
    static const QStringList c = {QStringLiteral("emitente_cidade"),      QStringLiteral("emitente_uf"),
                                  QStringLiteral("contador_nome_cidade"), QStringLiteral("contador_uf"),
                                  QStringLiteral("parceiro_nome_cidade"), QStringLiteral("parceiro_uf"),
                                  QStringLiteral("situacao_inventario"),  QStringLiteral("inventario_confirmado")};
    return c;
}

}  // namespace

// Built on the first call and kept until the program ends, which is what lets Campo return a
// reference into it.
const std::vector<Pagina>& PaginasParametrosNFE()
{
    // Each page names this same table, which is why the methods that receive a table name can
    // ignore it.
    static const char* t = "PARAMETROS_NOTA";
    static const char* d = "ParametrosNFE";
    // The binding decides how a change is treated: a protected one skips the rules between fields,
    // a city code goes through the look-up, a telephone must be complete. Several rules find their
    // fields by name (utilizar_nfce, utilizar_sat, the logo boxes, autologin, the parceiro_
    // prefix), so renaming a column here means changing it there too. The font style is a set of
    // bits that add up: bold and underlined is 1 + 4 = 5.
    static const std::vector<Pagina> p{
        {"Emitente", d, t,
         {
             NI("codigo_empresa", "Código"),
             ES("emitente_pessoa", "Pessoa", "Física=F|Jurídica=J"),
             MK("emitente_cnpj", "CNPJ", kCNPJ),
             TX("emitente_ie", "Inscrição Estadual"),
             MA("emitente_razaosocial", "Razão Social", 200),
             MA("emitente_nomefantasia", "Nome Fantasia", 200),
             TF("emitente_telefone", "Telefone"),
             TF("emitente_celular", "Celular"),
             TX("emitente_email", "Email", 200),
             MK("emitente_cep", "CEP", kCEP),
             MA("emitente_logradouro", "Endereço"),
             TX("emitente_numero", "Número"),
             MA("emitente_complemento", "Complemento"),
             MA("emitente_bairro", "Bairro"),
             CI("emitente_cod_cidade", "Código *"),
             TX("emitente_cidade", "Cidade"),
             TX("emitente_uf", "Estado"),
             TX("emitente_im", "Inscrição Municipal"),
             TX("emitente_cnae", "CNAE"),
         }},
        {"Geral", d, t,
         {
             TX("certificado_numserie", "Certificado: Número de Série"),
             SE("certificado_senha", "Certificado: Senha"),
             SN("exibir_contaspagar", "Habilitar Relatório Contas a Pagar e Receber"),
             AR("geral_logomarca", "Logo", "Selecione o Logo", kJPEG),
             AR("imagem_marcadagua", "Marca D'agua", "Selecione a Imagem de marca D`agua",
                "Arquivos JPEG (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg"),
             TX("rodape_relatorio", "Rodapé Relatório", 255),
             FG("banner_fundo_pdv", "Banner esq."),
             FG("banner_centro_pdv", "Banner centro"),
             FG("plano_fundo_pdv", "Plano de fundo"),
             TX("exportadados_servidor", "IP do servidor remoto  de exportação", 100),
             BO("produtos_online", "Receber Produtos Online"),
             TX("email_host", "Servidor SMTP"),
             NI("email_port", "Porta"),
             TX("email_user", "Usuário"),
             SE("email_pass", "Senha"),
             comDica(ES("email_ssl", "Exige Autenticação", "Sim=0|Não=1"), kDicaSsl),
             TX("email_assunto", "Assunto", 50),
             {"email_mensagem", "Mensagem do Email", C::Memo, K::Direto, nullptr, 255},
             SN("email_permitealterar_assunto", "Permitir alterar o assunto"),
             SN("email_permitealterar_mensagem", "Permitir alterar mensagem"),
             BO("enviar_nfe_automaticamente", "Enviar o XML e o PDV automáticamente ao transmitir a NFe"),
             TX("backup_usuario", "Backup Remoto: Usuário", 45),
             SE("backup_senha", "Backup Remoto: Senha", 45),
             PS("caminho_postgres", "Pasta onde o PostgreSQL foi instalado (bin)"),
             PS("backup_caminho", "Pasta onde o backup(s) será salvo"),
             PS("backup_caminho2", "Pasta onde o backup(s) será salvo (2)"),
             PS("backup_caminho3", "Pasta onde o backup(s) será salvo (3)"),
             BO("autologin", "Logar automáticamente"),
             {"autologin_userlogin", "Usuário", C::Usuario, K::Direto},
             SE("autologin_usersenha", "Senha"),
             ES("permissao_menu", "Quando usuário não tiver permissão", "Desativar o Item do Menu=D|Ocultar o Item do Menu=I"),
         }},
        {"Fiscal/SAT", d, t,
         {
             SN("utilizar_sat", "Utilizar SAT"),
             IT("sat_modelo", "Modelo", "satNenhum|satDinamico_cdecl|satDinamico_stdcall|mfe_Integrador_XML"),
             NI("sat_pag_cod", "Pag. de Código"),
             BO("sat_utf8", "UTF8"),
             PS("sat_log", "Logs Do SAT"),
             AR("sat_dll", "Caminho da DLL Do SAT", "Selecione a DLL do Fabricante do SAT",
                "Bibliotecas do SAT (*.so;*.dll)|*.so;*.so.*;*.dll|Todos os Arquivos (*.*)|*"),
             ES("sat_ambiente", "Ambiente", kAmbiente),
             IT("sat_versao", "Versão", "0,07|0,08|0,09"),
             IT("sat_regtribissqn", "Regime Trib. ISSQN",
                "0 - Nenhum|1 - Micro empresa Municipal|2 - Estimativa|3 - SociedadeProfissionais,|4 - Cooperativa,|"
                "5 - Micro empresario Individual|6 - Micro empresario Empresa PP"),
             ES("sat_rattribissqn", "Rat. Desc. ISSQN", kSimNao),
             SE("sat_codigo_ativacao", "Código de Ativação", 32),
             {"sat_assinaturasw", "Assinatura", C::Memo, K::Direto},
             IM("sat_impressora_padrao", "Configurações Impressora"),
             NI("sat_margen_topo", "Topo"),
             NI("sat_margen_fundo", "Fundo"),
             NI("sat_margen_esquerda", "Esquerda"),
             NI("sat_margen_direita", "Direita"),
             SN("sat_mostrar_preview", "Mostrar Preview ?"),
             BO("sat_imprimir_resumo", "Imprimir resumo ?"),
             BO("sat_imprimir_acresc_desc", "Imprimir Acresc/Desc"),
             BO("sat_imprimir_logo", "Logo: Imprimir"),
             BO("sat_esticar_logo", "Logo: Esticar"),
             NI("sat_logo_altura", "Altura"),
             NI("sat_logo_largura", "Largura"),
             ES("sat_tiporede", "Interface de Rede do SAT", "ETHERNET=0|WIFI=1"),
             ES("sat_tipoip", "Tipo de IP", "DHCP=0|PPPoE=1|IP FIXO=2"),
             TX("sat_ip", "IP"),
             TX("sat_mask", "Mask"),
             TX("sat_gtw", "Gateway"),
             TX("sat_dns1", "DNS 1"),
             TX("sat_dns2", "DNS 2"),
             TX("sat_userpppoe", "PPPoE: Usuário"),
             SE("sat_senhapppoe", "PPPoE: Senha"),
             TX("sat_ssid", "SSID"),
             IT("sat_redecriptografia", "Criptografia", "NENHUM|WEP|WPA-PERSONAL|WPA-ENTERPRISE"),
             SE("sat_senhawifi", "WIFI: Senha"),
         }},
        {"Fiscal/NFe", d, t,
         {
             IT("webservice_uf", "Selecione o Estado de Destino", kUF),
             IT("webservice_versao", "Versão", "4.00"),
             TX("proxy_host", "Proxy: Host"),
             NI("proxy_porta", "Proxy: Porta"),
             TX("proxy_user", "Proxy: Usuário"),
             SE("proxy_pass", "Proxy: Senha"),
             ES("webservice_ambiente", "Ambiente", kAmbiente),
             ES("geral_danfe", "Formato da Folha", "Retrato=0|Paisagem=1"),
             NI("danfe_tamanho_fonte", "Fonte: Danfe"),
             NI("danfe_tamanho_fonte_infcompl", "Fonte: Inf Compl."),
             IM("danfe_impressora_padrao", "Impressora de NFE"),
             SN("danfe_mostrar_preview", "Mostrar Preview"),
             NI("geral_serie", "Série"),
             ES("geral_formaemissao", "Forma de Emissão", kEmissaoNFe),
             ES("casas_decimais", "Nº Casas Decimais no Danfe", kCasas),
             ES("casas_decimais_qtd", "Nº Casas Decimais na qtd no Danfe", kCasas),
             BO("monitorar_importacao_nfe", "Habilitar Monitor de NFe"),
             ES("geral_regimecrt", "Regime Tributário - CRT",
                "Simples Nacional=0|Simples Nacional - Excesso de Sublimite da Receita Bruta=1|Regime Normal=2|"
                "Simples Nacional - Microempreendedor Individual - MEI=3"),
             MA("dados_adicionais", "Informações Adicionais de Interesse do Fisco", 140),
             MA("dados_adicionais_contribuinte", "Informações Complementares De Interesse Do Contribuinte", 140),
             BO("controlar_saldo_venda", "Controlar saldo de venda?"),
             BO("calcular_peso_volumes_auto_nfe", "Calcular peso automáticamente nos volumes?"),
         }},
        {"Fiscal/NFCe", d, t,
         {
             SN("utilizar_nfce", "Utilizar NFCe"),
             NI("serie_nfce", "Série"),
             NI("numero_inicial_nfce", "Nº Inicial"),
             ES("nfce_ambiente", "Ambiente", kAmbiente),
             ES("nfce_formaemissao", "Forma de Emissão", kEmissao),
             PS("nfce_gerados", "Pasta onde Serão Salvas Das NFes"),
             PS("nfce_logs", "Logs Das NFes"),
             {"geral_salvar", "Salvar Arquivos de Envio e Resposta", C::Marca, K::Valor, "Sim=0|Não=1"},
             PS("nfce_esquemas", "Pasta Onde estão Localizados os Schemas"),
             TX("nfce_idcsc", "ID CSC", 10),
             SE("csc_nfce", "TOKEN - CSC"),
             IM("nfce_impressora_padrao", "Impressora de NFCe"),
             SN("nfce_mostrar_preview", "Mostrar Preview"),
             VL("nfce_margen_topo", "Topo"),
             VL("nfce_margen_fundo", "Fundo"),
             VL("nfce_margen_esquerda", "Esquerda"),
             VL("nfce_margen_direita", "Direita"),
             BO("nfce_imprimir_acresc_desc", "Imprimir Acresc/Desc"),
             NI("nfce_fonte_size", "Fonte: Size"),
             {"nfce_fonte_style", "Fonte: Estilo", C::Bits, K::Direto, "Negrito=1|Itálico=2|Sublinhado=4"},
             BO("nfce_imprimir_logo", "Logo: Imprimir"),
             BO("nfce_esticar_logo", "Logo: Esticar"),
             NI("nfce_logo_altura", "Altura"),
             NI("nfce_logo_largura", "Largura"),
         }},
        {"Fiscal/NFSe", d, t,
         {
             AR("nfse_logoprefeitura", "Logo da Prefeitura", "Selecione o Logo da Prefeitura", kBMP),
             AR("nfse_logomarca", "Logo do Prestador de Serviços", "Selecione o Logo do Prestador de Serviços", kBMP),
             PS("nfse_pathnfse", "Pasta onde Serão Salvas Das NFSe"),
             PS("nfse_pathsalvar", "Logs Das NFSe"),
             PS("nfse_pathschema", "Pasta Onde estão Localizados os Schemas"),
             TX("nfse_nome_prefeitura", "Prefeitura", 50),
             TX("nfse_numero_serie_certificado", "Certificado Digital (Serviços): Número de Série"),
             SE("nfse_senha_certificado", "Certificado Digital (Serviços): Senha"),
             ES("nfse_webservice_ambiente", "Ambiente", kAmbiente),
             ES("nfse_simplesnacional", "Optante Do Simples Nacional", kSimNao),
             ES("nfse_incentivadorcultural", "Incentivador Cultural", kSimNao),
             TX("nfse_serie_padrao", "Série do Município", 30),
             VL("aliquota_iss", "Aliquota"),
         }},
        {"Fiscal/CTe/MDFe", d, t,
         {
             ES("cte_ambiente", "CTe: Ambiente", kAmbiente),
             ES("cte_tipo_emissao", "CTe: Forma de Emissão", kEmissaoTransporte),
             ES("mdfe_ambiente", "MDFe: Ambiente", kAmbiente),
             ES("mdfe_emitente_transportadora", "Prestador de Serviço de Transporte", "Sim=0|Não=1"),
             ES("mdfe_tipo_emissao", "MDFe: Forma de Emissão", kEmissaoTransporte),
         }},
        {"Contador", d, t,
         {
             MA("contador_nome", "Nome", 45),
             MK("contador_cpf", "CPF", kCPF),
             TX("contador_crc", "CRC", 10),
             MK("contador_cnpj", "CNPJ", kCNPJ),
             TF("contador_telefone", "Telefone "),
             TF("contador_fax", "FAX"),
             MK("contador_cep", "CEP", kCEP),
             MA("contador_endereco", "Endereço"),
             MA("contador_complemento", "Complemento"),
             MA("contador_bairro", "Bairro"),
             CI("contador_codigo_cidade", "Código *"),
             TX("contador_nome_cidade", "Cidade "),
             TX("contador_uf", "Estado "),
             TX("contador_email", "Email", 60),
         }},
        {"Parceiro", d, t,
         {
             MA("parceiro_nome", "Nome", 45),
             MK("parceiro_cpf", "CPF", kCPF),
             MK("parceiro_cnpj", "CNPJ", kCNPJ),
             TF("parceiro_telefone", "Telefone "),
             TX("parceiro_email", "Email", 45),
             MK("parceiro_cep", "CEP", kCEP),
             MA("parceiro_endereco", "Endereço"),
             MA("parceiro_complemento", "Complemento"),
             MA("parceiro_bairro", "Bairro"),
             CI("parceiro_codigo_cidade", "Código *"),
             TX("parceiro_nome_cidade", "Cidade "),
             TX("parceiro_uf", "Estado "),
             BO("parceiro_mostracontatos", "Mostrar Opções de Contato com a Corvanta"),
             AR("parceiro_logo", "Splash", "Selecione o Logo", kJPEG),
             AR("parceiro_logo_login", "Login Usuário", "Selecione o Logo", "Arquivos BMP (*.bmp)|*.bmp"),
             AR("parceiro_plano_fundo_imagem", "Plano de fundo", "Selecione o Logo", kJPEG),
             AR("parceiro_envia_email_imagem", "Enviar Email", "Selecione o Logo", kJPEG),
             AR("parceiro_site_imagem", "Site", "Selecione o Logo", kJPEG),
             MA("parceiro_site_link", "Links: Site"),
             MA("parceiro_youtube_link", "Links: YouTube"),
             MA("parceiro_facebook_link", "Links: Facebook"),
             MA("parceiro_whatsapp_link", "Links: WhatsApp"),
             MA("parceiro_instagram_link", "Links: Instagram"),
         }},
        {"Farmácia", d, t,
         {
             ES("farmaciapopular_modo", "Farmácia popular: Ambiente", "Produção=P|Homologação=H"),
             TX("farmaciapopular_usuario", "Usuário"),
             SE("farmaciapopular_senha", "Senha", 8),
             MA("responsavel", "Responsável Técnico", 50),
             TX("cpf_responsavel", "CPF Responsavel Técnico", 18),
             NI("cf_responsavel", "CRF Responsavel Técnico"),
             ES("situacao_inventario", "Situação Inventário", "Aberto=A|Fechado=F"),
             ES("inventario_confirmado", "Confirmado?", kSimNao),
             MA("representante_legal", "Representante Legal", 50),
             TX("email_representante_legal", "Email Representante Legal", 50),
             TX("email_transmissao", "Email Transmissão"),
             SE("senha_transmissao", "Senha Transmissão", 8),
             SE("senha_inventario", "Senha Inventário", 10),
             ES("sngpc_ambiente", "SNGPC: Ambiente", "Homologação=H|Produção=P"),
         }},
    };
    return p;
}

const QStringList& ColunasImportadasEmitente()
{
    // Adjacent literals are joined before the split, so each piece but the last must end with a
    // space; without it two names would fuse into one that matches no column. The city's name and
    // state travel with its code, so an import needs no look-up. The person type, mobile number,
    // e-mail, municipal registration and CNAE are not in the list and keep their values.
    static const QStringList c = QStringLiteral("emitente_cnpj emitente_ie emitente_razaosocial emitente_nomefantasia "
                                                "emitente_telefone emitente_cep emitente_logradouro emitente_numero "
                                                "emitente_complemento emitente_bairro emitente_cod_cidade emitente_cidade "
                                                "emitente_uf")
                                     .split(QLatin1Char(' '));
    return c;
}

MascaraDocumento MascaraDoEmitente(const QString& pessoa)
{
    // Only F, in either case and with spaces around it, gives the CPF: " f " does. J, an empty
    // text or any other value falls to the CNPJ below.
    if (pessoa.trimmed().toUpper() == QLatin1String("F")) return {QStringLiteral("CPF"), QString::fromLatin1(kCPF)};
    return {QStringLiteral("CNPJ"), QString::fromLatin1(kCNPJ)};
}

// The three lists and questions are replaceable functions; these are the defaults for the first
// two. Each runs anew at every call, so a printer or user added meanwhile appears. The users'
// lambda captures this and reads editor_, which is initialised after it; that works because the
// lambda is called only once the object is built, and it must not outlive the object.
TLigacoesNFE::TLigacoesNFE(TEditorParametrosNFE& editor)
    : impressoras([] {
          QStringList l;
          funcoes::ListaImpressorasWindows(l);
          return l;
      }),
      usuarios([this] {
          QStringList l;
          try {
              QSqlQuery q(editor_.Banco());
              // The login is the second column, read below as value(1); changing the order of the
              // SELECT would list the ids instead.
              funcoes::Executa(q, QStringLiteral("SELECT uciduser, uclogin FROM uctabusers ORDER BY uclogin"));
              while (q.next()) l << q.value(1).toString();
          } catch (const std::exception&) {
              // No users' table yet: an empty list.
          }
          return l;
      }),
      editor_(editor)
{
}

// Searches the pages in order and returns the first binding of the column, whatever the case of
// the name asked for. The reference points into the static table, so callers may keep it.
const Ligacao& TLigacoesNFE::Campo(const QString& coluna)
{
    const QString c = coluna.toLower();
    for (const Pagina& p : PaginasParametrosNFE())
        for (const Ligacao& l : p.campos)
            if (l.Coluna() == c) return l;
    // There is no null result to test for: an unknown column raises, and the message shows the
    // name as the caller wrote it, before lowering.
    throw ::Exception(QStringLiteral("A janela de parâmetros não tem o campo %1.").arg(coluna));
}

// The editor holds the value in its stored form; the binding supplies the rule that turns it into
// what the control shows.
QVariant TLigacoesNFE::Valor(const QString&, const Ligacao& l) const { return parametros::ValorMostrado(l, editor_.Valor(l.Coluna())); }

// The short forms, here and below, find the binding by name and pass an empty table name, which
// the full forms do not use. Both therefore raise for a column that is on no page.
QVariant TLigacoesNFE::Valor(const QString& coluna) const { return Valor(QString(), Campo(coluna)); }

QString TLigacoesNFE::Definir(const QString& coluna, const QVariant& valor) { return Definir(QString(), Campo(coluna), valor); }

// True on either of two counts, the editor's own flag or a value present in the copy, so a
// password just typed is already reported before the row is saved.
bool TLigacoesNFE::SegredoGuardado(const QString&, const QString& coluna) const
{
    // Stored, or typed (or imported) and not yet saved: the field shows its mask.
    return editor_.SegredoGuardado(coluna) || !editor_.Valor(coluna).toString().isEmpty();
}

// The order of the tests matters: each special kind returns before the general conversion, and the
// rules between fields run only for a value that has been stored.
QString TLigacoesNFE::Definir(const QString&, const Ligacao& l, const QVariant& valor)
{
    const QString c = l.Coluna();
    // A secret goes to the editor as typed, without ValorGravado, cut to the binding's length:
    // with a limit of 8, "1234567890" is kept as "12345678". A length of 0 means no limit.
    if (l.codificacao == Codificacao::Protegido) {
        editor_.Definir(c, l.tamanho > 0 ? valor.toString().left(l.tamanho) : valor.toString());
        return {};
    }
    // A city change writes more than its own column and has its own answers for an empty or
    // unknown code, so cidade() handles it whole.
    if (l.controle == C::Codigo) return cidade(c, valor);
    // Refused before the editor is touched: the previous number stays in the copy and the caller
    // gets the message to show.
    if (l.controle == C::Telefone && !parametros::TelefoneCompleto(valor.toString())) return parametros::kTelefoneIncompleto;
    editor_.Definir(c, parametros::ValorGravado(l, valor, editor_.Tipo(c)));
    // Habilitado opens the automatic login's user and password fields by this flag and not by the
    // column, so it has to follow the box here.
    if (c == QLatin1String("autologin")) autologinLiberado_ = valor.toBool();
    // Must come after the value is stored, since the rule reads both switches from the editor. Run
    // earlier, turning NFC-e on while SAT is on would still find NFC-e off, and no question would
    // be asked.
    regraNFCeSAT(c);
    return {};
}

// Stores a city code along with the name and state found for it. Returns an empty string for a
// code found or cleared, and a message for one that is not in the cidades table.
QString TLigacoesNFE::cidade(const QString& coluna, const QVariant& valor)
{
    const CampoCidade* campo = nullptr;
    for (const CampoCidade& x : kCidades)
        if (coluna == QLatin1String(x.codigo)) campo = &x;
    // Reached when a binding was declared as a city code without its row in kCidades: there would
    // be no columns to fill, so it raises instead of storing the code alone.
    if (!campo) throw ::Exception(QStringLiteral("O campo %1 não é de cidade.").arg(coluna));
    const QString codigo = valor.toString().trimmed();
    const int tipo = editor_.Tipo(coluna);
    // Erasing the code is a valid change and not a failed search: code and name become null, no
    // query is run and no message is returned. The state column is not written.
    if (codigo.isEmpty()) {
        editor_.Definir(coluna, QVariant());
        editor_.Definir(QLatin1String(campo->nome), QVariant());
        return {};
    }
    QSqlQuery q(editor_.Banco());
    funcoes::Executa(q, QStringLiteral("SELECT nome_cidade, sigla_estado FROM cidades WHERE codigo_cidade = :nCod"),
                     {{QStringLiteral(":nCod"), codigo}});
    // An unknown code is not kept: code and name are cleared, so the copy never pairs the new code
    // with the previous city's name.
    if (!q.next()) {
        // The state is left as it was.
        editor_.Definir(coluna, QVariant());
        editor_.Definir(QLatin1String(campo->nome), QVariant());
        return QStringLiteral("Código não encontrado!");
    }
    // The code is converted to its column's type, while name and state go in as text. All three go
    // straight to the editor; Habilitado closes the name and state to typing, not to this write.
    // If cidades holds 3550308, São Paulo, SP, then typing " 3550308 " is trimmed, found and fills
    // all three columns.
    editor_.Definir(coluna, parametros::ParaColuna(codigo, tipo));
    editor_.Definir(QLatin1String(campo->nome), q.value(0).toString());
    editor_.Definir(QLatin1String(campo->uf), q.value(1).toString());
    return {};
}

void TLigacoesNFE::regraNFCeSAT(const QString& coluna)
{
    // A station emits either NFC-e or SAT coupons: turning one on while the other is on asks to turn
    // the other off (the logo boxes ask again whichever is on).
    auto ligado = [this](const char* c) { return editor_.Valor(QLatin1String(c)).toString().trimmed().toUpper() == QLatin1String("S"); };
    // Both switches must hold S, in either case, for there to be a conflict; a null or any other
    // value counts as off. Since this runs on each ordinary change, it is also the quick way out
    // for the other fields.
    if (!ligado("utilizar_nfce") || !ligado("utilizar_sat")) return;
    // The logo boxes of both sides take the NFC-e branch below, so a yes given there turns SAT
    // off, even when the box changed is one of SAT's.
    const bool logo = coluna == QLatin1String("nfce_imprimir_logo") || coluna == QLatin1String("nfce_esticar_logo") ||
                      coluna == QLatin1String("sat_imprimir_logo") || coluna == QLatin1String("sat_esticar_logo");
    if (coluna == QLatin1String("utilizar_nfce") || logo) {
        // With SAT at S, setting NFC-e to S brings the question: yes writes N to utilizar_sat, and
        // later changes stop at the first test. On no, or with no function set, both remain at S
        // and the next switch or logo change asks again. The write goes to the editor and not
        // through Definir, so the rule does not call itself.
        if (perguntar && perguntar(QStringLiteral("Para Ativar a NFCE é necessário, desativar o SAT,\r Deseja Realmente fazer isto?")))
            editor_.Definir(QStringLiteral("utilizar_sat"), QStringLiteral("N"));
    } else if (coluna == QLatin1String("utilizar_sat")) {
        // The mirror case: SAT was the one just turned on, so it is NFC-e that a yes turns off.
        if (perguntar && perguntar(QStringLiteral("Para Ativar o Sat é necessário, desativar a  NFCE,\r Deseja Realmente fazer isto?")))
            editor_.Definir(QStringLiteral("utilizar_nfce"), QStringLiteral("N"));
    }
}

bool TLigacoesNFE::Habilitado(const QString&, const QString& coluna) const
{
    const QString c = coluna.toLower();
    // Tested first so that it wins over the partner lock: parceiro_uf and parceiro_nome_cidade
    // stay closed even once the partner page has been released.
    if (somenteLeitura().contains(c)) return false;
    if (c == QLatin1String("autologin_userlogin") || c == QLatin1String("autologin_usersenha")) return autologinLiberado_;
    // The lock goes by prefix and not by page. Each column of the partner page starts with
    // parceiro_, and a new one must do the same to be covered.
    if (c.startsWith(QLatin1String("parceiro_"))) return parceiro_.Liberado();
    return true;
}

QStringList TLigacoesNFE::Itens(const Ligacao& l) const
{
    // Printers and users depend on the installation and come from the replaceable functions; the
    // other lists are written in the binding itself. The functions are public and may be left
    // empty, and calling an empty std::function throws, so each is tested first and gives an empty
    // list instead.
    switch (l.controle) {
    case C::Impressora: return impressoras ? impressoras() : QStringList();
    case C::Usuario: return usuarios ? usuarios() : QStringList();
    default: return l.Itens();
    }
}

void TLigacoesNFE::ImportarEmitente(const QVariantMap& linha)
{
    // Only the listed columns are taken, and extra keys in the row are ignored. A key that is
    // missing leaves the current value alone, while one present with a null overwrites it. Map
    // keys are compared exactly, so the row must carry its names in lower case. Values go in as
    // they are, without the conversion, the telephone check or the city look-up of Definir.
    for (const QString& c : ColunasImportadasEmitente())
        if (linha.contains(c)) editor_.Definir(c, linha.value(c));
}

}  // namespace fiscalconfig
