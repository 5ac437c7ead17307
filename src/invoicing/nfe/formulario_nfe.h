#pragma once
// The NF-e entry form as the desk and the command-file monitor reach it, before the entry form is
// built: a small interface with a do-nothing default that the entry form replaces when it lands.
// The desk opens it empty or on a note (with whether the note may still be changed), asks it to
// generate, or to import the file the monitor took. What the form hands back to the desk (transmit
// the note it generated, print a contingency note) is a request queued here and taken once by the
// desk, never a flag left set until the list scrolls.

#include "invoicing/nfe/lista_nfe.h"

#include <QString>

#include <deque>
#include <optional>

namespace nfedesk {

class GerenciaDoFormularioNFe;

class FormularioNFe {
public:
    virtual ~FormularioNFe() = default;
    // False when the form is not available (the default).
    virtual bool AbrirVazio() { return false; }
    virtual bool AbrirNota(int numero, int loja, bool podeAlterar)
    {
        (void)numero;
        (void)loja;
        (void)podeAlterar;
        return false;
    }
    // Generates the open note's XML; with `perguntar` the form offers the transmission afterwards.
    virtual bool GerarNFE(bool perguntar)
    {
        (void)perguntar;
        return false;
    }
    // Imports an NF-e file (TXT layout or XML) into the form.
    virtual bool ImportarXmlTxt(const QString& arquivo)
    {
        (void)arquivo;
        return false;
    }
    // The desk that hears the form (nullptr: none); not owned.
    virtual void DefinirGerencia(GerenciaDoFormularioNFe* gerencia) { (void)gerencia; }
};

// The generation of a stored note again before the desk transmits it ("Deseja gerar a nota
// novamente antes de transmitir?"). The generation lives outside the desk, which reaches it only
// through this; the default generates nothing, and the desk then asks nothing.
class RegeracaoNFe {
public:
    virtual ~RegeracaoNFe() = default;
    virtual bool Disponivel() const { return false; }
    // Empty when the note's document was generated and stored again; otherwise why not (nothing
    // stored: the note keeps its last good file).
    virtual QString Regerar(int loja, int numero)
    {
        (void)loja;
        (void)numero;
        return QString();
    }
};

// The form in use: the registered one, else the do-nothing default.
FormularioNFe& FormularioNFeAtual();
// Registers the entry form (nullptr gives the default back). Not owned.
void RegistrarFormularioNFe(FormularioNFe* formulario);

// "alterar" of the form on a listed note: only while no batch was received and the number is
// neither voided nor cancelled.
bool PodeAlterarNota(const LinhaNFe& linha);

// A request of the entry form to the desk.
struct PedidoGerenciaNFe {
    enum class Acao { Transmitir, ImprimirContingencia };
    Acao acao = Acao::Transmitir;
    int numero = 0;
    int loja = 1;
};

// The queue of the form's requests; each is taken once.
class PedidosGerenciaNFe {
public:
    void Pedir(const PedidoGerenciaNFe& p) { m_fila.push_back(p); }
    std::optional<PedidoGerenciaNFe> Tomar()
    {
        if (m_fila.empty())
            return std::nullopt;
        PedidoGerenciaNFe p = m_fila.front();
        m_fila.pop_front();
        return p;
    }
    bool Vazia() const { return m_fila.empty(); }

private:
    std::deque<PedidoGerenciaNFe> m_fila;
};

// The desk as the form reaches it: after a save its list is refreshed and located on the note; when
// the form closes the form's request (if any) is queued first, then the desk is told, and takes
// each request once.
class GerenciaDoFormularioNFe {
public:
    virtual ~GerenciaDoFormularioNFe() = default;
    virtual void NotaGravada(int numero) = 0;
    virtual void FormularioFechado(int numero) = 0;
    PedidosGerenciaNFe& Pedidos() { return m_pedidos; }

private:
    PedidosGerenciaNFe m_pedidos;
};

}  // namespace nfedesk
