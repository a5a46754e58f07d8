/*
 * Runs a modal dialog on a modeless window with a message loop of its own. DoModal disables the
 * owner, creates the window from its template resource and pumps messages until EndDialog clears
 * m_bContinueModal, then destroys the window and returns the result. DialogProc finds the object
 * through the window's DWLP_USER slot and routes IDOK and IDCANCEL to OnOK and OnCancel.
 */
#include "framework/Dialog.h"

#include "framework/ModuleState.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_nModalResult(-1), m_bContinueModal(FALSE)
{
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // An owner that was already disabled is left alone, and so is not enabled at the end either.
    const BOOL disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    // Both are set before the window exists, so an EndDialog call from OnInitDialog still counts.
    // The result stays -1 if creation fails or the loop stops without EndDialog.
    m_nModalResult = -1;
    m_bContinueModal = TRUE;
    if (CreateFromTemplate(owner)) {
        ShowWindow(m_hWnd, SW_SHOWNORMAL);
        UpdateWindow(m_hWnd);
        RunModalLoop();
        DestroyWindow();
    }
    if (disableOwner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    return m_nModalResult;
}

// Only records the result; the window lives until the loop has finished the current message and
// DoModal destroys it.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_bContinueModal = FALSE;
}

HWND CDialog::CreateFromTemplate(HWND owner)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const DLGTEMPLATE* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
    if (!dialogTemplate)
        return nullptr;
    return CreateDialogIndirectParamA(instance, dialogTemplate, owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

// IsDialogMessage turns Escape into IDCANCEL; WM_CLOSE becomes IDCANCEL in the default
// dialog procedure. A WM_QUIT ends the dialog and is posted again for the caller's loop.
void CDialog::RunModalLoop()
{
    MSG message;
    while (m_bContinueModal) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1)
            break;
        if (!got) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!IsDialogMessageA(m_hWnd, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Set before OnInitDialog, which may already need the window handle.
        dialog->m_hWnd = window;
        return dialog->OnInitDialog();
    }
    CDialog* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find the slot still empty and get the default
    // handling.
    if (!dialog || message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        dialog->OnOK();
        return TRUE;
    case IDCANCEL:
        dialog->OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}
